# The suite's temporary folder, one per build folder under /tmp (short: a socket's path holds
# 107 bytes at most): every test's TMPDIR, and where the tests' private D-Bus sessions
# (session_bus.sh) put their sockets. suite.temporary_folder makes it empty before the first
# test; suite.leaves_nothing, after the last, ends what still runs and removes it.
string(SHA1 SUITE_TMP "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${SUITE_TMP}" 0 12 SUITE_TMP)
set(SUITE_TMP /tmp/hueplate-suite-${SUITE_TMP})
set(SESSION_BUS ${CMAKE_CURRENT_LIST_DIR}/session_bus.sh)
set(SUITE_TMP_BEFORE ${CMAKE_BINARY_DIR}/tmp-before-the-run)
add_test(NAME suite.temporary_folder COMMAND sh -c
  "rm -rf '${SUITE_TMP}' && mkdir -m 700 '${SUITE_TMP}' && find /tmp -mindepth 1 -maxdepth 1 -printf '%f\\n' >'${SUITE_TMP_BEFORE}'")
set_tests_properties(suite.temporary_folder PROPERTIES FIXTURES_SETUP suite)
add_test(NAME suite.leaves_nothing
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/leaves_nothing.sh ${SUITE_TMP} ${SUITE_TMP_BEFORE})
set_tests_properties(suite.leaves_nothing PROPERTIES FIXTURES_CLEANUP suite)
# The tests' fonts (fonts.conf.in): every test's FONTCONFIG_FILE, and the harnesses' (which
# start the programs under test) when it is not set; suite.fonts makes the cache once per
# build folder, and brings it up to date before each run.
set(SUITE_FONTS_CACHE ${CMAKE_BINARY_DIR}/fonts/cache)
set(SUITE_FONTS_CONF ${CMAKE_BINARY_DIR}/fonts/fonts.conf)
# The system's configuration without its cache folders (fonts_conf.cmake); a change to it
# configures the build again.
set(SYSTEM_FONTS_CONF /etc/fonts/fonts.conf)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SYSTEM_FONTS_CONF})
include(${CMAKE_CURRENT_LIST_DIR}/fonts_conf.cmake)
# (Without the sources' date, which make exports: fontconfig dates a cache it writes no later
# than SOURCE_DATE_EPOCH, and a cache dated before its folder is out of date as soon as it is
# written.)
add_test(NAME suite.fonts COMMAND env -u SOURCE_DATE_EPOCH FONTCONFIG_FILE=${SUITE_FONTS_CONF}
  ${CMAKE_CURRENT_LIST_DIR}/fonts.sh ${SUITE_FONTS_CACHE})
set_tests_properties(suite.fonts PROPERTIES FIXTURES_SETUP suite)
# And the system's cache out of date keeps none of it from being made.
add_test(NAME suite.fonts_beside_an_old_system_cache
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/fonts_test.sh ${CMAKE_COMMAND})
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
    if(NOT test MATCHES "^suite\\.(temporary_folder|fonts|leaves_nothing)$")
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION TMPDIR=set:${SUITE_TMP}
                   FONTCONFIG_FILE=set:${SUITE_FONTS_CONF})
      set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED suite)
    endif()
  endforeach()
endfunction()
# And that check can fail.
add_test(NAME suite.gate_fails_on_a_planted_leftover COMMAND ${CMAKE_CURRENT_LIST_DIR}/gate_test.sh)
