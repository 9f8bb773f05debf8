# The Debian package of Quintaro, made with CPack from the install rules:
#
#     cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
#     cmake --build build-deb --target quintaro
#     (cd build-deb && cpack)          # -> build-deb/quintaro_1.0.0.0_amd64.deb
#
# The package holds what `cmake --install` puts below /usr: the program, its desktop entry,
# AppStream metainfo and icons, plus what Debian expects of every program: the copyright file
# and changelog in /usr/share/doc/quintaro and a manual page. Nothing of the build (static
# libraries, headers, tests) is installed, so nothing of it lands in the package. packaging/check-deb.sh builds, inspects,
# installs, starts and removes it; tests/package checks the package without installing it.
#
# Included at the end of the top-level CMakeLists.txt, after every install rule is known.

include_guard(GLOBAL)

# Without the program there is nothing to package; elsewhere than on Linux there is no
# Debian package to make (and no gzip to count on).
if(NOT TARGET quintaro OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

include(GNUInstallDirs)

set(QUINTARO_PACKAGE_NAME quintaro)

# What Debian wants next to every program: the copyright notice, a changelog and a manual
# page, the last two compressed reproducibly (gzip -n: no file name, no time stamp).
# quintaro_install_gzipped(<source> <destination folder>) installs <source>.gz.
function(quintaro_install_gzipped source destination)
    get_filename_component(name "${source}" NAME)
    set(compressed "${PROJECT_BINARY_DIR}/packaging/${name}.gz")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${source}")
    file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/packaging")
    execute_process(COMMAND gzip -9 -n -c "${source}" OUTPUT_FILE "${compressed}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${source}: ${result}")
    endif()
    install(FILES "${compressed}" DESTINATION "${destination}")
endfunction()

set(quintaro_doc_dir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${QUINTARO_PACKAGE_NAME}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION "${quintaro_doc_dir}")
quintaro_install_gzipped("${PROJECT_SOURCE_DIR}/packaging/changelog" "${quintaro_doc_dir}")
# The manual page names the project's version.
configure_file("${PROJECT_SOURCE_DIR}/packaging/quintaro.1.in"
               "${PROJECT_BINARY_DIR}/packaging/quintaro.1" @ONLY)
quintaro_install_gzipped("${PROJECT_BINARY_DIR}/packaging/quintaro.1"
                         "${CMAKE_INSTALL_MANDIR}/man1")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUINTARO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quintaro")
set(CPACK_PACKAGE_CONTACT "Quintaro <quintaro@quintaro.de>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories that the install creates are 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "arithmetic trainer for primary school / Rechentrainer für die Grundschule")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Quintaro lets primary-school children practise mental arithmetic at their
own pace: addition, subtraction, multiplication, division, square roots,
square numbers and prime numbers, each on its own page with its own levels
and its own tally of right and wrong answers. The program speaks German.

Mit Quintaro üben Grundschulkinder das Kopfrechnen in ihrem eigenen Tempo:
Addition, Subtraktion, Multiplikation, Division, Wurzeln, Quadratzahlen und
Primzahlen, jede Aufgabenart auf einer eigenen Seite mit eigenen Stufen und
eigener Zählung der richtigen und falschen Antworten.")

set(CPACK_DEBIAN_PACKAGE_NAME ${QUINTARO_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quintaro <quintaro@quintaro.de>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the Qt and C++ runtime libraries the program links against; the
# fonts are loaded at run time from fonts-lato's files, and Qt's own German texts (the entry
# field's context menu) from qt6-translations-l10n's, which no linker sees.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lato, qt6-translations-l10n")
# Qt's Wayland platform plugin, which no linker sees either. Recommended rather than required:
# without it the program still runs, on X11 and through Xwayland, but on a Wayland desktop
# it is then stretched by the compositor (blurry at 200 %) and the desktop draws no title bar
# of the program's own. apt installs recommended packages unless told not to, so a family's
# apt install brings it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
