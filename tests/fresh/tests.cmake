# A newcomer's machine and a packager's. A fresh root of each Debian release a newcomer may
# have (mmdebstrap) is made once per build folder, and a clone's make run must show the window
# in each; the tests that use them need root and say they skip without it.
set(FRESH_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fresh)
set(FRESH_CACHE ${CMAKE_BINARY_DIR}/fresh)
foreach(release debian12:bookworm debian13:trixie)
  string(REPLACE ":" ";" release ${release})
  list(GET release 0 name)
  list(GET release 1 codename)
  add_test(NAME fresh.${name}.root COMMAND ${FRESH_DIR}/make_root.sh ${FRESH_CACHE} ${codename})
  set_tests_properties(fresh.${name}.root PROPERTIES FIXTURES_SETUP fresh_root_${codename}
    SKIP_RETURN_CODE 77 TIMEOUT 900 COST 50)
  add_test(NAME fresh.${name}.make_run
    COMMAND ${FRESH_DIR}/make_run_test.sh ${CMAKE_SOURCE_DIR} ${FRESH_CACHE} ${codename})
  set_tests_properties(fresh.${name}.make_run PROPERTIES FIXTURES_REQUIRED fresh_root_${codename}
    SKIP_RETURN_CODE 77 TIMEOUT 1200 PROCESSORS ${HEAVY_TEST_SLOTS}
    ENVIRONMENT JOBS=${HEAVY_TEST_JOBS} COST 45)
endforeach()
# The package installs on the release it was built on.
execute_process(COMMAND sh -c ". /etc/os-release && echo $VERSION_CODENAME"
  OUTPUT_VARIABLE OWN_CODENAME OUTPUT_STRIP_TRAILING_WHITESPACE)

add_test(NAME fresh.install_package
  COMMAND ${FRESH_DIR}/install_package_test.sh ${FRESH_CACHE} ${RELEASE_DIR} $<TARGET_FILE:e2e_tests>)
set_tests_properties(fresh.install_package PROPERTIES
  FIXTURES_REQUIRED "fresh_root_${OWN_CODENAME};release_package" SKIP_RETURN_CODE 77 TIMEOUT 900)
