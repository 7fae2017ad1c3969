# The licences of what the folder ships, in licenses/, and THIRD-PARTY.txt, which names each
# component's version, licence and exact source. The texts are Debian's: the copyright files of
# the packages the build takes its parts from, and the licences Debian keeps in common-licenses.
set(licenses_dir ${CMAKE_CURRENT_BINARY_DIR}/licenses)
file(REMOVE_RECURSE ${licenses_dir})

# debian_fact(VARIABLE PACKAGE FORMAT): a dpkg-query field of an installed package.
function(debian_fact variable package format)
  execute_process(COMMAND dpkg-query -W -f=${format} ${package} OUTPUT_VARIABLE value
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR value STREQUAL "")
    message(FATAL_ERROR "The Debian package ${package}, whose licences the Windows folder ships, "
                        "is not installed")
  endif()
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# shipped_text(SOURCE NAME): SOURCE as licenses/NAME, in CRLF.
function(shipped_text source name)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing")
  endif()
  write_crlf(${source} ${licenses_dir}/${name})
endfunction()

# Qt is built by scripts/windows.sh from the Debian source of the host's Qt (whose moc and uic
# the build uses), and the binary packages of that source carry its copyright file.
if(NOT LONGCALC_QT_DEBIAN_VERSION)
  debian_fact(LONGCALC_QT_DEBIAN_VERSION qt6-base-dev "\${Version}")
endif()
set(LONGCALC_QT_CONFIGURE_OPTIONS "" CACHE STRING
    "The options that Qt for Windows was configured with, for THIRD-PARTY.txt")
debian_fact(gcc_package gcc-mingw-w64-x86-64-posix-runtime "\${Version}")
debian_fact(gcc_source gcc-mingw-w64-x86-64-posix-runtime "\${source:Package} \${source:Version}")
# gcc-mingw-w64 builds from the GCC source of another source package: "gcc-12 (= 12.2.0-14)".
debian_fact(gcc_built_using gcc-mingw-w64-x86-64-posix-runtime "\${Built-Using}")
if(NOT gcc_built_using MATCHES "^([^ ]+) \\(= ([^)]+)\\)")
  message(FATAL_ERROR "gcc-mingw-w64-x86-64-posix-runtime names no GCC source: ${gcc_built_using}")
endif()
set(gcc_built_using "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
string(REPLACE " " "=" gcc_sources "${gcc_source}")
string(APPEND gcc_sources " ${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
debian_fact(translations_package qt6-translations-l10n "\${Version}")
debian_fact(translations_source qt6-translations-l10n "\${source:Package} \${source:Version}")
debian_fact(mingw_package mingw-w64-x86-64-dev "\${Version}")
debian_fact(mingw_source mingw-w64-x86-64-dev "\${source:Package} \${source:Version}")
string(REGEX MATCH "^[0-9.]+" gcc_version "${gcc_package}")
string(REGEX MATCH "^[0-9.]+" mingw_version "${mingw_package}")

shipped_text(${PROJECT_SOURCE_DIR}/LICENSE longcalc-LICENSE.txt)
shipped_text(/usr/share/doc/libqt6core6/copyright qt6-base-copyright.txt)
shipped_text(/usr/share/doc/qt6-translations-l10n/copyright qt6-translations-copyright.txt)
shipped_text(/usr/share/doc/gcc-mingw-w64-base/copyright gcc-mingw-w64-copyright.txt)
shipped_text(/usr/share/doc/mingw-w64-x86-64-dev/copyright mingw-w64-copyright.txt)
foreach(licence LGPL-3 GPL-3 GPL-2)
  shipped_text(/usr/share/common-licenses/${licence} ${licence}.txt)
endforeach()

# The configure options, a few to a line.
set(qt_options "")
if(LONGCALC_QT_CONFIGURE_OPTIONS)
  set(qt_options ", configured with")
  set(line "")
  separate_arguments(options UNIX_COMMAND "${LONGCALC_QT_CONFIGURE_OPTIONS}")
  foreach(option ${options})
    string(LENGTH "${line} ${option}" length)
    if(length GREATER 84 AND NOT line STREQUAL "")
      string(APPEND qt_options "\n   ${line}")
      set(line "")
    endif()
    string(APPEND line " ${option}")
  endforeach()
  string(APPEND qt_options "\n   ${line}")
endif()
file(CONFIGURE OUTPUT THIRD-PARTY.txt.lf @ONLY CONTENT
"What this folder ships, and where each part's exact source is
==============================================================

longcalc @PROJECT_VERSION@ (longcalc.exe)
  Licence: MIT (licenses/longcalc-LICENSE.txt).
  Source: the longcalc source tree this release is tagged from.

Qt @Qt6_VERSION@ (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll,
styles/qwindowsvistastyle.dll)
  Licence: LGPL-3 (licenses/LGPL-3.txt, which builds on licenses/GPL-3.txt), which Qt offers
  beside GPL-2 (licenses/GPL-2.txt). Qt includes third-party code under the licences listed in
  Debian's copyright file of its source (licenses/qt6-base-copyright.txt).
  Source: the Debian source package qt6-base @LONGCALC_QT_DEBIAN_VERSION@, unchanged
  (apt-get source qt6-base=@LONGCALC_QT_DEBIAN_VERSION@, or
  https://snapshot.debian.org/package/qt6-base/). longcalc's scripts/windows/dependencies.sh
  fetches it that way and builds it for 64-bit Windows with Debian's MinGW-w64 GCC@qt_options@.
  To use another build of Qt 6.4, put its three libraries and two plugins in place of these.

Qt's translations @translations_package@ (translations/qtbase_ru.qm)
  Licence: GPL-3 (licenses/GPL-3.txt) with the Qt-1.0 exception, whose text is in Debian's
  copyright file of their source (licenses/qt6-translations-copyright.txt).
  Source: copied unchanged from the Debian package qt6-translations-l10n @translations_package@,
  built from the Debian source package @translations_source@ (apt-get source qt6-translations).

GCC runtime libraries @gcc_version@ (libgcc_s_seh-1.dll, libstdc++-6.dll)
  Licence: GPL-3 with the GCC Runtime Library Exception (licenses/GPL-3.txt; the exception's
  text is in licenses/gcc-mingw-w64-copyright.txt).
  Source: copied unchanged from the Debian package gcc-mingw-w64-x86-64-posix-runtime
  @gcc_package@, built from the Debian source packages @gcc_source@ and
  @gcc_built_using@ (apt-get source @gcc_sources@).

MinGW-w64 winpthreads @mingw_version@ (libwinpthread-1.dll)
  Licence: Expat (MIT) and BSD-3-clause, in licenses/mingw-w64-copyright.txt.
  Source: copied unchanged from the Debian package mingw-w64-x86-64-dev @mingw_package@,
  built from the Debian source package @mingw_source@ (apt-get source mingw-w64).
")
write_crlf(${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY.txt.lf
           ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY.txt)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY.txt DESTINATION .)
install(DIRECTORY ${licenses_dir}/ DESTINATION licenses)
