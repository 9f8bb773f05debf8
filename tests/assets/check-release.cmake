# Fails unless the newest release that the AppStream metainfo and the Debian changelog name is
# VERSION, the project's: both are records of releases, written by hand, and the one on top
# must be the one being built.
#   cmake -DMETAINFO=<file> -DCHANGELOG=<file> -DVERSION=<a.b.c.d> -P check-release.cmake
foreach(var METAINFO CHANGELOG VERSION)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check-release.cmake needs -D${var}=...")
    endif()
endforeach()

file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]*)\"")
    message(FATAL_ERROR "${METAINFO} names no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${METAINFO}: the newest release is ${CMAKE_MATCH_1}, not ${VERSION}")
endif()

file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^quintaro \\(([^)]*)\\)")
    message(FATAL_ERROR "${CHANGELOG} begins with no entry of quintaro: ${first}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${CMAKE_MATCH_1}, not ${VERSION}")
endif()
message(STATUS "metainfo and changelog name ${VERSION} as the newest release")
