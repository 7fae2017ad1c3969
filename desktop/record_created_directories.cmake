# Run by `cmake --install` before it writes a file: appends to `record` each directory that the
# install is about to create, so that removing the install can remove them again and no other. A
# directory is recorded when neither it nor any directory under the prefix above it exists yet;
# the prefix itself and its missing parents count too. Paths are written without DESTDIR, as in
# install_manifest.txt, children before their parents so that rmdir can take them in order.
# Expects: `destinations` (paths relative to CMAKE_INSTALL_PREFIX) and `record` (the list's file).
set(created)
if(EXISTS "${record}")
  file(STRINGS "${record}" created)
endif()
foreach(destination IN LISTS destinations)
  set(directory "${CMAKE_INSTALL_PREFIX}/${destination}")
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${directory}")
    list(APPEND created "${directory}")
    get_filename_component(parent "${directory}" DIRECTORY)
    if(parent STREQUAL directory)
      break()
    endif()
    set(directory "${parent}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
list(SORT created)
list(REVERSE created)
list(JOIN created "\n" lines)
if(lines)
  string(APPEND lines "\n")
endif()
file(WRITE "${record}" "${lines}")
