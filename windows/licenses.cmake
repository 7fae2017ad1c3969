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

# The third-party code that Qt's source bundles and the shipped Qt libraries contain, as
# "ID LIBRARY FEATURE...": ID names the entry of Qt's qt_attribution.json files, LIBRARY the file
# it is in, and the Qt features say whether this build of Qt put it there (!FEATURE: when FEATURE
# is off, as system_zlib is when Qt uses its own zlib). Qt's own attributions give each one's
# name, version, licence and copyright; its licence text is in Debian's copyright file of Qt.
set(qt_bundled
    "zlib Qt6Core.dll !system_zlib"
    "pcre2 Qt6Core.dll regularexpression pcre2 !system_pcre2"
    "pcre2-sljit Qt6Core.dll regularexpression pcre2 !system_pcre2"
    "doubleconversion Qt6Core.dll doubleconversion !system_doubleconversion"
    "tinycbor Qt6Core.dll cborstreamwriter"
    "easing Qt6Core.dll easingcurve"
    "blake2 Qt6Core.dll"
    "md4 Qt6Core.dll"
    "md5 Qt6Core.dll"
    "sha1 Qt6Core.dll"
    "rfc6234 Qt6Core.dll"
    "sha3_keccak Qt6Core.dll"
    "sha3_endian Qt6Core.dll"
    "siphash Qt6Core.dll"
    "unicode-character-database Qt6Core.dll"
    "unicode-cldr Qt6Core.dll"
    "freetype Qt6Gui.dll freetype !system_freetype"
    "freetype-zlib Qt6Gui.dll freetype !system_freetype"
    "freetype-bdf Qt6Gui.dll freetype !system_freetype"
    "freetype-pcf Qt6Gui.dll freetype !system_freetype"
    "harfbuzz-ng Qt6Gui.dll harfbuzz !system_harfbuzz"
    "libpng Qt6Gui.dll png !system_png"
    "md4c Qt6Gui.dll textmarkdownreader !system_textmarkdownreader"
    "grayraster Qt6Gui.dll"
    "smooth-scaling-algorithm Qt6Gui.dll"
    "xserverhelper Qt6Gui.dll"
    "aglfn Qt6Gui.dll pdf"
    "icc-sRGB-color-profile Qt6Gui.dll pdf")
if(NOT LONGCALC_QT_ATTRIBUTIONS)
  message(FATAL_ERROR "LONGCALC_QT_ATTRIBUTIONS names no folder of Qt's qt_attribution.json "
                      "files (scripts/windows/dependencies.sh extracts them)")
endif()
set(attributions_json "[]")
file(GLOB_RECURSE attribution_files ${LONGCALC_QT_ATTRIBUTIONS}/*/qt_attribution.json)
foreach(attribution_file ${attribution_files})
  file(READ ${attribution_file} json)
  # A file holds one entry or a list of them.
  string(JSON type TYPE "${json}")
  if(type STREQUAL "OBJECT")
    set(json "[${json}]")
  endif()
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON entry GET "${json}" ${index})
    string(JSON id GET "${entry}" Id)
    set(attribution_${id} "${entry}")
  endforeach()
endforeach()
# attribution_field(VARIABLE ID FIELD): the field of the entry ID, "" where it has none.
function(attribution_field variable id field)
  string(JSON value ERROR_VARIABLE missing GET "${attribution_${id}}" ${field})
  if(missing)
    set(value "")
  endif()
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()
set(qt_bundled_text "")
set(freetype_year "")
foreach(row ${qt_bundled})
  string(REPLACE " " ";" row "${row}")
  list(POP_FRONT row id library)
  set(bundled TRUE)
  foreach(feature ${row})
    if(feature MATCHES "^!(.*)")
      set(feature ${CMAKE_MATCH_1})
      set(wanted OFF)
    else()
      set(wanted ON)
    endif()
    if(NOT DEFINED QT_FEATURE_${feature})
      message(FATAL_ERROR "Qt knows no feature ${feature}, which says whether it bundles ${id}")
    endif()
    if((wanted AND NOT QT_FEATURE_${feature}) OR (NOT wanted AND QT_FEATURE_${feature}))
      set(bundled FALSE)
    endif()
  endforeach()
  if(NOT bundled)
    continue()
  endif()
  if(NOT DEFINED attribution_${id})
    message(FATAL_ERROR "Qt's source in ${LONGCALC_QT_ATTRIBUTIONS} has no attribution ${id}")
  endif()
  attribution_field(name ${id} Name)
  attribution_field(version ${id} Version)
  attribution_field(licence ${id} LicenseId)
  attribution_field(copyright ${id} Copyright)
  if(licence STREQUAL "")
    attribution_field(licence ${id} License)
  endif()
  # Versions that are commit hashes say less than nothing to a reader; they are left out.
  if(version MATCHES "^[0-9a-f]{40}$" OR version MATCHES " commit ")
    set(version "")
  endif()
  if(NOT version STREQUAL "")
    set(version " ${version}")
  endif()
  string(STRIP "${copyright}" copyright)
  string(REGEX REPLACE "[ \t]*\r?\n[ \t\r\n]*" "\n    " copyright "${copyright}")
  string(APPEND qt_bundled_text "\n  ${name}${version} (${library})\n    Licence: ${licence}.\n")
  if(NOT copyright STREQUAL "")
    string(APPEND qt_bundled_text "    ${copyright}\n")
  endif()
  if(id STREQUAL "freetype")
    # FreeType's licence asks for a credit line in the documentation, with the year of the
    # FreeType release: its copyright's newest year.
    string(REGEX MATCHALL "(19|20)[0-9][0-9]" years "${copyright}")
    list(SORT years)
    list(POP_BACK years freetype_year)
  endif()
endforeach()
if(freetype_year STREQUAL "")
  set(freetype_credit "")
else()
  # One line, word for word as the licence gives it.
  set(freetype_credit "
Portions of this software are copyright © ${freetype_year} The FreeType Project (www.freetype.org). All rights reserved.
")
endif()

# The configure options, a few to a line.
set(qt_options ".")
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
  Source: the longcalc source tree this release is tagged from, in the repository
  @PROJECT_HOMEPAGE_URL@ (git clone @PROJECT_HOMEPAGE_URL@.git).
  Questions and bug reports: @PROJECT_HOMEPAGE_URL@/issues

Qt @Qt6_VERSION@ (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll,
styles/qwindowsvistastyle.dll)
  Licence: LGPL-3 (licenses/LGPL-3.txt, which builds on licenses/GPL-3.txt), which Qt offers
  beside GPL-2 (licenses/GPL-2.txt). Qt includes third-party code, listed below, whose licence
  texts are in Debian's copyright file of its source (licenses/qt6-base-copyright.txt).
  Source: the Debian source package qt6-base @LONGCALC_QT_DEBIAN_VERSION@, unchanged
  (apt-get source qt6-base=@LONGCALC_QT_DEBIAN_VERSION@, or
  https://snapshot.debian.org/package/qt6-base/). longcalc's scripts/windows/dependencies.sh
  fetches it that way and builds it for 64-bit Windows with Debian's MinGW-w64 GCC@qt_options@
  Every time stamp of the build is that of the Debian source's newest changelog entry
  (SOURCE_DATE_EPOCH). To use another build of Qt 6.4, put its three libraries and two plugins
  in place of these.

Third-party code inside the Qt libraries, as Qt's source names it (qt_attribution.json):
@qt_bundled_text@@freetype_credit@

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
