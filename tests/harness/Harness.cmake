# The tests' Python harness, tests/harness/quintaro_harness, found through PYTHONPATH.
set(QUINTARO_HARNESS_DIR "${CMAKE_CURRENT_LIST_DIR}")
# How a test runs a command on a private desktop (see the module's docstring):
#   ${QUINTARO_DESKTOP} [--dpi N] [--screen WxH] [--no-x-server]
#                       [--session-bus | --screen-reader] COMMAND...
set(QUINTARO_DESKTOP /usr/bin/python3 -m quintaro_harness.desktop)

# quintaro_harness_tests(<test>...): the tests find the harness, and write no __pycache__
# among the sources.
function(quintaro_harness_tests)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT
                 "PYTHONPATH=${QUINTARO_HARNESS_DIR}" "PYTHONDONTWRITEBYTECODE=1")
endfunction()
