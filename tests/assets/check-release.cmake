# Fails unless the newest release that the AppStream metainfo and the Debian changelog name is
# VERSION, the project's: both are records of releases, written by hand, and the one on top
# must be the one being built.
#   cmake -DMETAINFO=<file> -DCHANGELOG=<file> -DVERSION=<a.b.c.d> -P check-release.cmake
foreach(var METAINFO CHANGELOG VERSION)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check-release.cmake needs -D${var}=...")
    endif()
endforeach()

# expect_newest(<file> <text> <regex> <what is missing> <what the release is called>): fails
# unless <regex> matches <text> and its first group is VERSION.
function(expect_newest file text regex missing release)
    if(NOT text MATCHES "${regex}")
        message(FATAL_ERROR "${file} ${missing}")
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        message(FATAL_ERROR "${file}: the newest ${release} is ${CMAKE_MATCH_1}, not ${VERSION}")
    endif()
endfunction()

file(READ "${METAINFO}" metainfo)
expect_newest("${METAINFO}" "${metainfo}" "<release version=\"([^\"]*)\"" "names no release"
              release)
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
expect_newest("${CHANGELOG}" "${first}" "^quintaro \\(([^)]*)\\)"
              "begins with no entry of quintaro: ${first}" entry)
message(STATUS "metainfo and changelog name ${VERSION} as the newest release")
