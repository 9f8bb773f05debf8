# Compiles the Windows resource script with the MinGW resource compiler, reads the compiled
# resources back as text and fails unless they hold the program's icon, version information and
# manifest as they should be, the version being the project's VERSION (four numbers).
#   cmake -DWINDRES=<x86_64-w64-mingw32-windres> -DCPP=<cpp> -DWINDOWS_INCLUDE=<dir of windows.h>
#         -DRC=<quintaro.rc> -DRC_FILES=<dir of its icon and manifest> -DVERSION=<a.b.c.d>
#         -DWORK=<scratch dir> -P check-rc.cmake
foreach(var WINDRES CPP WINDOWS_INCLUDE RC RC_FILES VERSION WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check-rc.cmake needs -D${var}=...")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The host's C preprocessor stands in for MinGW's: it needs to be told it preprocesses a
# resource script for Windows.
execute_process(
    COMMAND "${WINDRES}" "--preprocessor=${CPP}" --preprocessor-arg=-xc
            --preprocessor-arg=-D_WIN32 --preprocessor-arg=-DRC_INVOKED
            -I "${WINDOWS_INCLUDE}" -I "${RC_FILES}"
            -i "${RC}" -O res -o "${WORK}/quintaro.res"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "windres could not compile ${RC}:\n${errors}")
endif()
execute_process(
    COMMAND "${WINDRES}" -i "${WORK}/quintaro.res" -J res -O rc -o "${WORK}/readback.rc"
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "windres could not read back ${WORK}/quintaro.res:\n${errors}")
endif()
file(READ "${WORK}/readback.rc" text)
# Strip the indentation, so that the expectations below are about content only.
string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")

set(failures "")
function(expect what regex)
    if(NOT text MATCHES "${regex}")
        set(failures "${failures}\n  ${what}" PARENT_SCOPE)
    endif()
endfunction()

expect("icon group MAINICON of 12 pictures"
       "\"MAINICON\" 14 /\\* RT_GROUP_ICON \\*/[^\n]*\nBEGIN\n0, 1, 12,")
expect("manifest as resource 1 of type 24" "\n1 24 /\\* RT_MANIFEST \\*/")
expect("manifest content" "PerMonitorV2")
expect("version resource" "\n1 VERSIONINFO\n")
string(REPLACE "." ", " version_numbers "${VERSION}")
string(REPLACE "." "\\." version_text "${VERSION}")
expect("FILEVERSION ${VERSION}" "\nFILEVERSION ${version_numbers}\n")
expect("PRODUCTVERSION ${VERSION}" "\nPRODUCTVERSION ${version_numbers}\n")
expect("FILEOS VOS__WINDOWS32" "\nFILEOS 0x4\n")
expect("FILETYPE VFT_APP" "\nFILETYPE 0x1\n")
expect("the strings of block 040904E4, in order"
       "BLOCK \"040904E4\"\nBEGIN\nVALUE \"FileDescription\", \"Quintaro\"\nVALUE \"FileVersion\", \"${version_text}\"\nVALUE \"ProgramID\", \"de.quintaro.Quintaro\"\nVALUE \"ProductName\", \"Quintaro\"\nVALUE \"ProductVersion\", \"${version_text}\"\nEND\n")
expect("translation English (US), code page 1252" "VALUE \"Translation\", 0x409, 1252\n")
# windres writes FILEFLAGS only when they are not 0.
if(text MATCHES "\nFILEFLAGS ([^\n]*)")
    set(failures "${failures}\n  FILEFLAGS 0 (they are ${CMAKE_MATCH_1})")
endif()

if(failures)
    message(FATAL_ERROR "${RC} compiles, but the compiled resources lack:${failures}\n"
                        "They read back as ${WORK}/readback.rc")
endif()
message(STATUS "${RC}: icon, version information and manifest are in place")
