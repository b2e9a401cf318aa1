# Read by ctest before it runs any test: gives the test run a name of its own
# (KOVRA_TEST_RUN) unless the caller chose one. The kit's per-user local
# server names (the environment's frame, the editors' single instance) carry
# it, so the tests neither find nor disturb the user's environment and
# editors, nor those of another test run.
if(NOT DEFINED ENV{KOVRA_TEST_RUN})
    string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef run)
    set(ENV{KOVRA_TEST_RUN} "kotest-${run}")
endif()
