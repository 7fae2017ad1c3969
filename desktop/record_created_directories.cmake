# Run by `cmake --install` before it writes a file: writes to `record` each directory that the
# install is about to create, so that removing the install can remove them again and no other. A
# directory is recorded when neither it nor any directory under the prefix above it exists yet;
# the prefix itself and its missing parents count too. Paths are written without DESTDIR, as in
# install_manifest.txt, children before their parents so that rmdir can take them in order.
# The list describes one install. An install over one still in place (a file of its manifest is
# still there) keeps the directories that one created, which are still the install's to remove;
# after a removal the list starts again, so that a directory the user made since, where the
# removed install had one, is left to the user.
# Expects: `destinations` (paths relative to CMAKE_INSTALL_PREFIX), `record` (the list's file) and
# `manifest` (the manifest of the install before, which cmake writes again only after this).
set(created)
set(installed)
if(EXISTS "${manifest}")
  file(STRINGS "${manifest}" installed)
endif()
foreach(file IN LISTS installed)
  if(EXISTS "$ENV{DESTDIR}${file}" AND EXISTS "${record}")
    file(STRINGS "${record}" created)
    break()
  endif()
endforeach()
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
