# Installs the build into a scratch DESTDIR with prefix /usr, as a distribution package would,
# and fails unless every desktop-integration file lands where the desktop looks for it, the
# installed desktop entry's Exec= and Icon= name installed files, and appstreamcli accepts the
# installed tree (metainfo and the desktop entry it launches).
#   cmake -DBUILD_DIR=<build tree> -DDESTDIR=<scratch dir> -DAPPSTREAMCLI=<appstreamcli>
#         [-DCONFIG=<config>] -DEXPECTED=usr/bin/quintaro,usr/share/... -P check-install.cmake
foreach(var BUILD_DIR DESTDIR APPSTREAMCLI EXPECTED)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check-install.cmake needs -D${var}=...")
    endif()
endforeach()
string(REPLACE "," ";" EXPECTED "${EXPECTED}")
file(REMOVE_RECURSE "${DESTDIR}")

set(config_args "")
if(CONFIG)
    set(config_args --config "${CONFIG}")
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${DESTDIR}"
            "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr ${config_args}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(missing "")
foreach(file IN LISTS EXPECTED)
    if(NOT EXISTS "${DESTDIR}/${file}" OR IS_DIRECTORY "${DESTDIR}/${file}")
        string(APPEND missing "\n  /${file}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "The install lacks:${missing}\nIt installed:\n${output}")
endif()

# What the desktop entry starts and shows must be installed under those names.
file(GLOB entries "${DESTDIR}/usr/share/applications/*.desktop")
foreach(entry IN LISTS entries)
    file(STRINGS "${entry}" exec REGEX "^Exec=")
    file(STRINGS "${entry}" icon REGEX "^Icon=")
    string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
    string(REGEX REPLACE "^Icon=" "" icon "${icon}")
    if(NOT EXISTS "${DESTDIR}/usr/bin/${exec}")
        string(APPEND missing "\n  /usr/bin/${exec}, which ${entry} starts")
    endif()
    foreach(theme_dir IN ITEMS scalable 16x16 48x48 256x256)
        file(GLOB found "${DESTDIR}/usr/share/icons/hicolor/${theme_dir}/apps/${icon}.*")
        if(NOT found)
            string(APPEND missing "\n  icon ${icon} in hicolor/${theme_dir}, which ${entry} shows")
        endif()
    endforeach()
endforeach()
if(NOT entries)
    string(APPEND missing "\n  a desktop entry in /usr/share/applications")
endif()
if(missing)
    message(FATAL_ERROR "The install lacks:${missing}")
endif()

execute_process(
    COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${DESTDIR}/usr"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree rejects the installed files:\n${output}")
endif()
message(STATUS "All expected files installed below ${DESTDIR}/usr:\n${output}")
