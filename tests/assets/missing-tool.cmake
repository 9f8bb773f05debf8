# Stands in for a test whose tool is not installed, so that the test fails instead of vanishing.
#   cmake -DTOOL=<program> -DPACKAGE=<Debian package> -P missing-tool.cmake
message(FATAL_ERROR "${TOOL} is not installed. It comes with the Debian package ${PACKAGE}, "
                    "which scripts/install-deps.sh installs.")
