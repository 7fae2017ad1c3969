# The window's icon, built into the program as a Qt resource: PNGs of the usual sizes drawn from
# the menu entry's SVG at build time. The program reads it at start-up without searching an icon
# theme (whose index Qt parses in full, and where the icon may not even be installed) and without
# Qt's SVG icon engine; on Windows it is the only icon the window has.
#
# Defines the OBJECT library longcalc_window_icon, whose resource holds /window_icon/<size>.png
# (window/window_icon.cpp reads every file there), and LONGCALC_WINDOW_ICON_PNGS, the PNG files
# themselves, for an icon file of the platform's own (Windows' .ico) drawn from the same source.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core)

# Title bars take 16 pixels (24 at 150 %), taskbars 32 or 48; X11 window managers and Windows
# scale the nearest size for any other. Each size costs the decoding of its pixels at start-up:
# 64 pixels would have as many as the other four together, 0.7 million instructions more.
set(LONGCALC_WINDOW_ICON_SIZES 16 24 32 48)
set(window_icon_svg ${CMAKE_CURRENT_SOURCE_DIR}/${LONGCALC_APP_ID}.svg)
set(window_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/window_icon)
set(LONGCALC_WINDOW_ICON_PNGS)
set(window_icon_files)
foreach(size ${LONGCALC_WINDOW_ICON_SIZES})
  set(png ${window_icon_dir}/${size}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${window_icon_dir}
                     COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${window_icon_svg}
                     DEPENDS ${window_icon_svg} VERBATIM)
  list(APPEND LONGCALC_WINDOW_ICON_PNGS ${png})
  string(APPEND window_icon_files "    <file>${size}.png</file>\n")
endforeach()
file(CONFIGURE OUTPUT ${window_icon_dir}/window_icon.qrc @ONLY CONTENT
"<RCC>\n  <qresource prefix=\"/window_icon\">\n${window_icon_files}  </qresource>\n</RCC>\n")
qt_add_resources(window_icon_sources ${window_icon_dir}/window_icon.qrc)
add_library(longcalc_window_icon OBJECT ${window_icon_sources})
