# The Windows installer of Quintaro, made with NSIS by the target `installer` of a Windows
# build (build-windows.sh makes one):
#
#     cmake --build <build> --target installer     # -> <build>/Quintaro-<version>-Setup.exe
#
# It holds the stripped Quintaro.exe, the licence texts of everything in it (Quintaro's GPL-3,
# Qt's LGPL-3 and the notices of the code Qt carries, Lato's OFL), a note on where the
# matching source is, and Quintaro's own source. The version is the CMake project's.
#
#   QUINTARO_QT_SOURCE_DIR   the Qt source the Windows Qt was built from (for the notices)
#
# Included at the end of the top-level CMakeLists.txt.

include_guard(GLOBAL)
if(NOT WIN32 OR NOT TARGET quintaro)
    return()
endif()

find_program(QUINTARO_MAKENSIS makensis)
find_program(QUINTARO_PYTHON NAMES python3)
set(QUINTARO_QT_SOURCE_DIR "" CACHE PATH "The Qt source the Windows Qt was built from")
set(QUINTARO_LGPL3_TEXT "/usr/share/common-licenses/LGPL-3" CACHE FILEPATH "The text of the LGPL 3")
set(QUINTARO_LATO_COPYRIGHT "/usr/share/doc/fonts-lato/copyright" CACHE FILEPATH
    "Lato's copyright file, with the text of the SIL OFL 1.1")
if(NOT QUINTARO_MAKENSIS OR NOT QUINTARO_PYTHON OR NOT EXISTS "${QUINTARO_QT_SOURCE_DIR}/LICENSES")
    message(STATUS "No installer target: it needs makensis (Debian: nsis), python3 and "
                   "QUINTARO_QT_SOURCE_DIR (the Qt source, now '${QUINTARO_QT_SOURCE_DIR}')")
    return()
endif()

set(stage "${PROJECT_BINARY_DIR}/installer")
set(licences "${stage}/Lizenzen")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${licences}" "${stage}/Quellen")

# The version of the Qt source, from its Debian changelog's first line.
file(STRINGS "${QUINTARO_QT_SOURCE_DIR}/debian/changelog" changelog LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(([^)]*)\\).*" "\\1" QUINTARO_QT_SOURCE_VERSION "${changelog}")
set(QUINTARO_QT_VERSION "${Qt6_VERSION}")
set(QUINTARO_SOURCE_ARCHIVE "quintaro-${PROJECT_VERSION}-source.tar.gz")

configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/Hinweise.txt.in"
               "${PROJECT_BINARY_DIR}/Hinweise.txt" @ONLY)

# The code that the Windows Qt compiles in, beside Qt's own (scripts/windows/build-qt.sh).
set(qt_third_party
    src/3rdparty/zlib src/3rdparty/libpng src/3rdparty/pcre2 src/3rdparty/harfbuzz-ng
    src/3rdparty/double-conversion src/3rdparty/easing src/3rdparty/md5 src/3rdparty/sha1
    src/3rdparty/sha3 src/3rdparty/rfc6234 src/3rdparty/tinycbor src/3rdparty/blake2
    src/3rdparty/icc src/gui/painting src/gui/text src/corelib/text src/corelib/tools)

set(QUINTARO_ICON "${PROJECT_SOURCE_DIR}/app/windows/quintaro.ico")
set(QUINTARO_STAGE "${stage}")
set(QUINTARO_INSTALLER "${PROJECT_BINARY_DIR}/Quintaro-${PROJECT_VERSION}-Setup.exe")
configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/quintaro.nsi.in"
               "${PROJECT_BINARY_DIR}/quintaro.nsi" @ONLY)

add_custom_target(installer
    COMMAND "${CMAKE_STRIP}" -o "${stage}/Quintaro.exe" "$<TARGET_FILE:quintaro>"
    COMMAND "${QUINTARO_PYTHON}" "${PROJECT_SOURCE_DIR}/packaging/windows/windows-text.py"
            "${PROJECT_SOURCE_DIR}/LICENSE" "${licences}/Quintaro-GPL-3.txt"
            "${QUINTARO_LGPL3_TEXT}" "${licences}/Qt-LGPL-3.txt"
            "${QUINTARO_LATO_COPYRIGHT}" "${licences}/Lato-OFL.txt"
            "${PROJECT_BINARY_DIR}/Hinweise.txt" "${licences}/Hinweise.txt"
    COMMAND "${QUINTARO_PYTHON}" "${PROJECT_SOURCE_DIR}/packaging/windows/qt-notices.py"
            "${QUINTARO_QT_SOURCE_DIR}" "${licences}/Qt-Drittkomponenten.txt" ${qt_third_party}
    # Quintaro's source as it was built: every file git knows, in its present state.
    COMMAND sh -c "git ls-files -z | tar --null -T - --transform 's,^,quintaro-${PROJECT_VERSION}/,' --owner=0 --group=0 -czf '${stage}/Quellen/${QUINTARO_SOURCE_ARCHIVE}'"
    COMMAND "${QUINTARO_MAKENSIS}" -V2 "${PROJECT_BINARY_DIR}/quintaro.nsi"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DEPENDS quintaro
    BYPRODUCTS "${QUINTARO_INSTALLER}"
    COMMENT "Making ${QUINTARO_INSTALLER}"
    VERBATIM)
