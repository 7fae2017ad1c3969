# The release's version lives in project(VERSION) alone. Every other place that names it, the
# changelog's newest entry and the metainfo's newest release, is read here and must agree, so that
# a release never ships files that name two versions. The newest entry's date is the release date:
# LONGCALC_RELEASE_DATE (YYYY-MM-DD) dates the manual page, and the metainfo's release must carry
# the same date.
set(changelog ${PROJECT_SOURCE_DIR}/desktop/changelog)
set(metainfo ${PROJECT_SOURCE_DIR}/desktop/io.github.longcalc.longcalc.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${metainfo})

file(STRINGS ${changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^longcalc \\(([^)]*)\\) ")
  message(FATAL_ERROR "desktop/changelog does not start with an entry \"longcalc (VERSION) ...\": "
                      "\"${changelog_head}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "desktop/changelog's newest entry is for version ${CMAKE_MATCH_1}, but "
                      "CMakeLists.txt's project(VERSION) is ${PROJECT_VERSION}: add an entry for "
                      "${PROJECT_VERSION} at the top of the changelog")
endif()

# The entry's trailer: " -- Name <address>  Tue, 22 Dec 2026 09:00:00 +0000" (RFC 5322 date).
file(STRINGS ${changelog} changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
set(rfc5322_date "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
if(NOT changelog_trailer MATCHES "${rfc5322_date}")
  message(FATAL_ERROR "desktop/changelog's newest entry has no trailer line with a date "
                      "\" -- Name <address>  Tue, 22 Dec 2026 09:00:00 +0000\": "
                      "\"${changelog_trailer}\"")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month EQUAL -1)
  message(FATAL_ERROR "desktop/changelog's newest entry has no month \"${CMAKE_MATCH_2}\"")
endif()
math(EXPR month "${month} + 1")
foreach(part day month)
  string(LENGTH "${${part}}" length)
  if(length EQUAL 1)
    set(${part} 0${${part}})
  endif()
endforeach()
set(LONGCALC_RELEASE_DATE ${year}-${month}-${day})

# AppStream lists the releases newest first.
file(STRINGS ${metainfo} metainfo_release REGEX "<release " LIMIT_COUNT 1)
if(NOT metainfo_release MATCHES "version=\"([^\"]*)\" date=\"([^\"]*)\"")
  message(FATAL_ERROR "the metainfo has no <release version=... "
                      "date=...> for ${PROJECT_VERSION}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION OR NOT CMAKE_MATCH_2 STREQUAL LONGCALC_RELEASE_DATE)
  message(FATAL_ERROR "the metainfo's newest release is ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}, but "
                      "the release is ${PROJECT_VERSION} of ${LONGCALC_RELEASE_DATE} "
                      "(project(VERSION) and desktop/changelog's newest entry): add "
                      "<release version=\"${PROJECT_VERSION}\" date=\"${LONGCALC_RELEASE_DATE}\"/> "
                      "first in its <releases>")
endif()
