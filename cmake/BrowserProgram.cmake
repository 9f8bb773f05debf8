# What makes a Qt program a program for the browser, in one place for Quintaro and for the stock
# shape that the browser benchmark holds it against (bench/browser): the same fonts compiled in,
# the same link, Qt's steps, the page's signals, and a servable folder. A flag set here reaches
# both, so the two cannot drift apart.
#
#     include(${PROJECT_SOURCE_DIR}/cmake/BrowserProgram.cmake)
#     quintaro_browser_program(<target> SITE <folder> PAGE_FILES <index.html> <script.js> ...)
#
# The folder gets <target>.js and <target>.wasm, Qt's loader qtloader.js (mended to ask for WebGL
# once: mend-qt-loader.mjs) and the page files. It is made anew whenever the program or a page
# file changes; a caller adds its own files to it with
# add_custom_command(OUTPUT <folder>/<target>.wasm APPEND COMMAND ...), and then has every file
# that compresses put beside it precompressed, as the web server sends it:
#
#     quintaro_browser_site_compressed(<target> SITE <folder>)

set(QUINTARO_BROWSER_DIR "${CMAKE_CURRENT_LIST_DIR}/../app/browser")
cmake_path(NORMAL_PATH QUINTARO_BROWSER_DIR)

# What the program tells its page: how far its start has come and when its window first takes
# input (PageSignals.h). One library for both programs.
if(NOT TARGET quintaro_page_signals)
    add_library(quintaro_page_signals STATIC "${QUINTARO_BROWSER_DIR}/PageSignals.cpp"
                                             "${QUINTARO_BROWSER_DIR}/PageSignals.h")
    target_include_directories(quintaro_page_signals PUBLIC "${QUINTARO_BROWSER_DIR}")
    target_link_libraries(quintaro_page_signals PUBLIC Qt6::Widgets PRIVATE quintaro_warnings)
endif()

find_program(QUINTARO_PYFTSUBSET pyftsubset REQUIRED)
find_program(QUINTARO_NODE node REQUIRED)
find_program(QUINTARO_BROTLI brotli REQUIRED)

function(quintaro_browser_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SITE" "PAGE_FILES")
    target_link_libraries(${target} PRIVATE quintaro_page_signals)

    # The window's font, Lato, travels inside the program: only the letters a German page needs
    # (Basic Latin, Latin-1 and a few punctuation marks), which keeps each face at a tenth of
    # its size. The resources are :/fonts/Lato-Regular.ttf and :/fonts/Lato-Bold.ttf.
    set(lato_dir /usr/share/fonts/truetype/lato)
    set(lato_files "")
    foreach(face Regular Bold)
        set(subset "${CMAKE_CURRENT_BINARY_DIR}/Lato-${face}.ttf")
        add_custom_command(OUTPUT "${subset}"
            COMMAND ${QUINTARO_PYFTSUBSET} "${lato_dir}/Lato-${face}.ttf"
                    --unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201E,U+2026,U+20AC
                    --output-file=${subset}
            DEPENDS "${lato_dir}/Lato-${face}.ttf"
            COMMENT "Lato ${face}, the letters of a German page")
        set_source_files_properties("${subset}" PROPERTIES QT_RESOURCE_ALIAS "Lato-${face}.ttf")
        list(APPEND lato_files "${subset}")
    endforeach()
    qt_add_resources(${target} "${target}_lato" PREFIX "/fonts" BASE "${CMAKE_CURRENT_BINARY_DIR}"
                     FILES ${lato_files})

    # Small download: optimise the linked program for size; the page is its only environment.
    target_link_options(${target} PRIVATE -Os "SHELL:-s ENVIRONMENT=web")
    # Qt's own steps for a program in the browser (memory size, the runtime methods its loader
    # uses); qt_add_executable would run them, the programs are made with add_executable.
    qt_finalize_target(${target})

    set(site "${arg_SITE}")
    add_custom_command(OUTPUT "${site}/${target}.wasm"
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${site}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
        COMMAND ${CMAKE_COMMAND} -E copy
                "$<TARGET_FILE_DIR:${target}>/${target}.js"
                "$<TARGET_FILE_DIR:${target}>/${target}.wasm" ${arg_PAGE_FILES} "${site}"
        COMMAND ${QUINTARO_NODE} "${QUINTARO_BROWSER_DIR}/mend-qt-loader.mjs"
                "${QT6_INSTALL_PREFIX}/plugins/platforms/qtloader.js" "${site}"
        DEPENDS ${target} ${arg_PAGE_FILES} "${QUINTARO_BROWSER_DIR}/mend-qt-loader.mjs"
        COMMENT "The servable folder: ${site}"
        VERBATIM)
    add_custom_target(${target}_site ALL DEPENDS "${site}/${target}.wasm")
endfunction()

# The gzip and Brotli copies of the folder's files (app/browser/compress-site.sh): the last step.
function(quintaro_browser_site_compressed target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SITE" "")
    set(compress "${QUINTARO_BROWSER_DIR}/compress-site.sh")
    add_custom_command(OUTPUT "${arg_SITE}/${target}.wasm" APPEND
        COMMAND "${compress}" "${arg_SITE}"
        DEPENDS "${compress}")
endfunction()
