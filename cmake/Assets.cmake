# Quintaro's desktop-integration files, which live in app/: the program icon, the desktop
# entry, the AppStream metainfo and the Windows resources. The program's build, the window
# tests and the benchmarks that start as the program does all include this file.
#
#     include(${PROJECT_SOURCE_DIR}/cmake/Assets.cmake)   # after find_package(Qt6 ...)
#     quintaro_add_assets(quintaro)
#
# quintaro_add_assets(<target>) does three things:
#
# 1. It compiles the window icon's pictures into <target> as the Qt resource "quintaro_icons"
#    (not for the browser, where the page has its own icon). Their resource paths are exactly:
#
#        :/icons/quintaro-<N>.rgba                                   N = each of icons/sizes.txt
#
#    each the pixels of a square picture of the size in its name (icons/window/, written by
#    icons/render-icons.sh from the PNG files), stored uncompressed. The program makes its
#    window icon from all of them (SetApplicationIcon in app/Startup.cpp).
#
# 2. On Windows it adds app/windows/quintaro.rc.in, with the project's version filled in, to
#    <target>: icon, version information and manifest; and Lato and Qt's German texts, as Qt
#    resources.
#
# 3. It installs, below the install prefix (GNUInstallDirs):
#
#        share/applications/de.quintaro.Quintaro.desktop
#        share/metainfo/de.quintaro.Quintaro.metainfo.xml
#        share/icons/hicolor/<N>x<N>/apps/de.quintaro.Quintaro.png   N = each of icons/sizes.txt
#        share/icons/hicolor/scalable/apps/de.quintaro.Quintaro.svg
#
#    The program itself is installed by app/CMakeLists.txt as bin/quintaro, the name that the
#    desktop entry's Exec= and the metainfo's <binary> use.
#
# The icons are drawn in app/icons/quintaro.svg; app/icons/render-icons.sh renders from it the
# PNG files, the window icon's pixels (icons/window/) and the Windows icon (windows/quintaro.ico).

include_guard(GLOBAL)
include(GNUInstallDirs)

# Cached, like the sizes below, so that a folder that includes this file after another one
# (which the include guard then skips) still finds them.
cmake_path(SET quintaro_assets_dir NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../app")
set(QUINTARO_ASSETS_DIR "${quintaro_assets_dir}" CACHE INTERNAL "app/: icons, desktop files, Windows resources")

# The sizes the icon is drawn in, from icons/sizes.txt.
file(STRINGS "${QUINTARO_ASSETS_DIR}/icons/sizes.txt" quintaro_icon_sizes REGEX "^[0-9 ]+$")
separate_arguments(quintaro_icon_sizes UNIX_COMMAND "${quintaro_icon_sizes}")
set(QUINTARO_ICON_SIZES ${quintaro_icon_sizes} CACHE INTERNAL "sizes of the icon, in pixels")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${QUINTARO_ASSETS_DIR}/icons/sizes.txt")

# The window icon's sizes as Qt resources, :/icons/quintaro-<size>.rgba; the program's start
# reads them (the window tests that start as the program does take them too). They are stored
# uncompressed, so that the program uses them where they lie in its file.
function(quintaro_add_window_icon target)
    set(icons "${QUINTARO_ASSETS_DIR}/icons")
    set(icon_files "")
    foreach(size IN LISTS QUINTARO_ICON_SIZES)
        list(APPEND icon_files "${icons}/window/quintaro-${size}.rgba")
    endforeach()
    qt_add_resources(${target} "quintaro_icons" PREFIX "/icons" BASE "${icons}/window"
                     FILES ${icon_files} OPTIONS --no-compress)
endfunction()

# quintaro_windows_rc(<variable>): writes the Windows resource script, with the project's
# version as the version information, into the build tree and puts its path into <variable>.
# Its icon and manifest stay in app/windows/, which the resource compiler needs as include
# folder.
function(quintaro_windows_rc variable)
    set(rc "${PROJECT_BINARY_DIR}/app/windows/quintaro.rc")
    configure_file("${QUINTARO_ASSETS_DIR}/windows/quintaro.rc.in" "${rc}" @ONLY)
    set(${variable} "${rc}" PARENT_SCOPE)
endfunction()

# quintaro_add_lato(<target>): compiles Lato (regular and bold) into <target> as the Qt
# resources :/fonts/Lato-Regular.ttf and :/fonts/Lato-Bold.ttf and has the window load it from
# there where Segoe UI is missing (Wine, for one): on Windows no installed Lato can be counted
# on. The files come from the build machine's Lato (Debian: fonts-lato).
function(quintaro_add_lato target)
    set(QUINTARO_LATO_SOURCE_DIR "/usr/share/fonts/truetype/lato" CACHE PATH
        "Folder of Lato-Regular.ttf and Lato-Bold.ttf to compile into the Windows program")
    set(fonts "")
    foreach(file Lato-Regular.ttf Lato-Bold.ttf)
        if(NOT EXISTS "${QUINTARO_LATO_SOURCE_DIR}/${file}")
            message(FATAL_ERROR "${QUINTARO_LATO_SOURCE_DIR}/${file} is missing (Debian: fonts-lato); "
                                "set QUINTARO_LATO_SOURCE_DIR to a folder that has it")
        endif()
        list(APPEND fonts "${QUINTARO_LATO_SOURCE_DIR}/${file}")
    endforeach()
    qt_add_resources(${target} "quintaro_fonts" PREFIX "/fonts" BASE "${QUINTARO_LATO_SOURCE_DIR}"
                     FILES ${fonts})
endfunction()

# quintaro_add_qt_translation(<target>): compiles Qt's own German texts (the entry field's
# context menu, the names of keys) into <target> as the Qt resource
# :/translations/qtbase_de.qm, which TranslateQt in app/Startup.cpp installs. For the Windows
# and browser builds, where no system translation of Qt exists; on Linux the program takes the
# system's. The file comes from the build machine's Qt translations of the same version
# (Debian: qt6-translations-l10n).
function(quintaro_add_qt_translation target)
    set(QUINTARO_QT_TRANSLATIONS_DIR "/usr/share/qt6/translations" CACHE PATH
        "Folder of Qt's qtbase_de.qm to compile into the Windows and browser programs")
    set(qm "${QUINTARO_QT_TRANSLATIONS_DIR}/qtbase_de.qm")
    if(NOT EXISTS "${qm}")
        message(FATAL_ERROR "${qm} is missing (Debian: qt6-translations-l10n); "
                            "set QUINTARO_QT_TRANSLATIONS_DIR to a folder that has it")
    endif()
    # The browser's copy stays uncompressed: the site is sent Brotli-compressed, which shrinks
    # the texts further than the resource's own compression, and the program then reads them
    # in place instead of inflating them first, while the page waits for the window.
    set(options "")
    if(EMSCRIPTEN)
        set(options OPTIONS --no-compress)
    endif()
    qt_add_resources(${target} "quintaro_qt_translation" PREFIX "/translations"
                     BASE "${QUINTARO_QT_TRANSLATIONS_DIR}" FILES "${qm}" ${options})
endfunction()

function(quintaro_add_assets target)
    if(NOT TARGET "${target}")
        message(FATAL_ERROR "quintaro_add_assets: there is no target named '${target}'")
    endif()
    set(app_id "de.quintaro.Quintaro")
    set(assets "${QUINTARO_ASSETS_DIR}")
    set(icons "${assets}/icons")

    # 1. The window icon as Qt resources. A page in the browser shows its own icon, the
    #    site's; there the pictures would only add to the download.
    if(NOT EMSCRIPTEN)
        quintaro_add_window_icon(${target})
    endif()

    # 2. Windows resources. quintaro.rc names quintaro.ico and quintaro.manifest without a
    #    folder, so the resource compiler gets app/windows/ as include folder. The manifest is
    #    embedded by quintaro.rc, so MSVC's linker must not embed one of its own.
    if(WIN32)
        quintaro_windows_rc(rc)
        target_sources(${target} PRIVATE "${rc}")
        set_property(SOURCE "${rc}" APPEND PROPERTY INCLUDE_DIRECTORIES
                     "${assets}/windows")
        set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS
                     "${assets}/windows/quintaro.ico"
                     "${assets}/windows/quintaro.manifest")
        if(MSVC)
            target_link_options(${target} PRIVATE /MANIFEST:NO)
        endif()
        quintaro_add_lato(${target})
        quintaro_add_qt_translation(${target})
        # MinGW's C++ runtime inside the program, so that it needs no DLL of MinGW beside it.
        if(MINGW)
            target_link_options(${target} PRIVATE -static)
        endif()
    endif()

    # 3. Install rules for the Linux desktop.
    install(FILES "${assets}/desktop/${app_id}.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    install(FILES "${assets}/desktop/${app_id}.metainfo.xml"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
    foreach(size IN LISTS QUINTARO_ICON_SIZES)
        install(FILES "${icons}/hicolor/${size}x${size}/apps/${app_id}.png"
                DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
    endforeach()
    install(FILES "${icons}/quintaro.svg"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
            RENAME "${app_id}.svg")
endfunction()
