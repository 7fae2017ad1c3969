# Read by CPack once for each generator: the two packages of one folder have names of their own.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME longcalc-win64)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME longcalc-${CPACK_PACKAGE_VERSION}-setup)
endif()
