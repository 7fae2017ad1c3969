# How the window's parts run their tests, and what the tests share: the desktop session
# (desktop_session.sh), the AT-SPI probe (desktop_probe.py), the layout table (form1_layout.txt)
# and the readers of pictures and of the arithmetic's limits, all in this folder.
set(LONGCALC_WINDOW_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)

# add_window_test_program(TARGET LIBRARY...): the test program TARGET, built from TARGET.cpp with
# Qt's moc and linked with the libraries and Qt Test.
function(add_window_test_program target)
  add_executable(${target} ${target}.cpp)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE ${ARGN} Qt6::Test)
endfunction()

# add_window_test(TARGET DPI): the test program TARGET with real widgets on Qt's offscreen
# platform, at DPI pixels per inch.
function(add_window_test target dpi)
  add_test(NAME ${target}_${dpi}dpi COMMAND ${target})
  set_tests_properties(${target}_${dpi}dpi PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=${dpi}" TIMEOUT 60 LABELS window)
endfunction()

if(NOT WIN32)
  # Debian's own Python, which has pyatspi.
  find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  # add_desktop_test(NAME ARGUMENTS...): runs desktop_session.sh ARGUMENTS (its options, then a
  # command) in the calling folder, which holds the test's script: the program on a desktop of its
  # own, an X server and a session's buses, as a user's.
  function(add_desktop_test name)
    add_test(NAME ${name} COMMAND bash ${LONGCALC_WINDOW_TESTS_DIR}/desktop_session.sh ${ARGN})
    set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      ENVIRONMENT
        "PYTHONPATH=${LONGCALC_WINDOW_TESTS_DIR};PYTHONDONTWRITEBYTECODE=1;PYTHONWARNINGS=ignore::DeprecationWarning"
      TIMEOUT 300 LABELS desktop)
  endfunction()
endif()
