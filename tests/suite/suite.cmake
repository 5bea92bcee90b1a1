# The suite's temporary folder, one per build folder under /tmp (short: a socket's path holds
# 107 bytes at most): every test's TMPDIR, and where the tests' private D-Bus sessions
# (session-bus.sh) put their sockets. suite.temporary_folder makes it empty before the first
# test; suite.leaves_nothing, after the last, ends what still runs and removes it.
string(SHA1 SUITE_TMP "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${SUITE_TMP}" 0 12 SUITE_TMP)
set(SUITE_TMP /tmp/hueplate-suite-${SUITE_TMP})
set(SESSION_BUS ${CMAKE_CURRENT_LIST_DIR}/session-bus.sh)
set(SUITE_TMP_BEFORE ${CMAKE_BINARY_DIR}/tmp-before-the-run)
add_test(NAME suite.temporary_folder COMMAND sh -c
  "rm -rf '${SUITE_TMP}' && mkdir -m 700 '${SUITE_TMP}' && find /tmp -mindepth 1 -maxdepth 1 -printf '%f\\n' >'${SUITE_TMP_BEFORE}'")
set_tests_properties(suite.temporary_folder PROPERTIES FIXTURES_SETUP suite)
add_test(NAME suite.leaves_nothing
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/leaves_nothing.sh ${SUITE_TMP} ${SUITE_TMP_BEFORE})
set_tests_properties(suite.leaves_nothing PROPERTIES FIXTURES_CLEANUP suite)
# What a discovered test takes, given as its PROPERTIES: the folder, and (for tests in no other
# fixture: the others end before their fixture's cleanup, which takes these) its place before
# the last.
set(SUITE_ENVIRONMENT ENVIRONMENT_MODIFICATION TMPDIR=set:${SUITE_TMP})
set(SUITE_PROPERTIES ${SUITE_ENVIRONMENT} FIXTURES_REQUIRED suite)

# Gives every test added so far in this folder, other than the suite's own, what
# SUITE_PROPERTIES gives a discovered one.
function(suite_takes_every_test)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    if(NOT test MATCHES "^suite\\.(temporary_folder|leaves_nothing)$")
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION TMPDIR=set:${SUITE_TMP})
      set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED suite)
    endif()
  endforeach()
endfunction()
# And that check can fail.
add_test(NAME suite.gate_fails_on_a_planted_leftover COMMAND ${CMAKE_CURRENT_LIST_DIR}/gate_test.sh)
