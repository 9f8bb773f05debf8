# Fails, naming each file, where a C++ source differs from what clang-format makes of it.
# The folders are read when the test runs, so a file added after configuring is checked too.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
     "${SOURCE_DIR}/engine/*.cpp" "${SOURCE_DIR}/engine/*.h"
     "${SOURCE_DIR}/ui/*.cpp" "${SOURCE_DIR}/ui/*.h"
     "${SOURCE_DIR}/app/*.cpp" "${SOURCE_DIR}/app/*.h"
     "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/bench/*.h"
     "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/tests/*.h")
list(LENGTH sources count)
if(count EQUAL 0)
    message(FATAL_ERROR "no C++ sources found under ${SOURCE_DIR}")
endif()
# One run over all files; clang-format names each file it would change in its complaints.
execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror ${sources}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_VARIABLE complaints)
if(NOT status EQUAL 0)
    string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" lines "${complaints}")
    set(unformatted "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${line}")
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        list(APPEND unformatted "${name}")
    endforeach()
    list(REMOVE_DUPLICATES unformatted)
    list(JOIN unformatted "\n  " names)
    message(FATAL_ERROR "not formatted with ${CLANG_FORMAT} (run it with -i --style=file):\n"
                        "  ${names}\n${complaints}")
endif()
message(STATUS "${count} sources formatted")
