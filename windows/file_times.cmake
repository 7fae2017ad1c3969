# Run by CPack once the installer's folder is staged, before NSIS packs it. NSIS keeps each file's
# time, which would be when it was built or stripped; with SOURCE_DATE_EPOCH set, every file takes
# that time instead, so that the installer is the same whenever it is made.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE files LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} -- ${files}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
