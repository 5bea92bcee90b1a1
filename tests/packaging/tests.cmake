# The program in Release with a distribution's flags, and the Debian package made from it.
# (make test builds the whole tree, tests and all, with the same flags.)
set(RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
add_test(NAME package.release_build
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/release_build ${RELEASE_DIR})
set_tests_properties(package.release_build PROPERTIES FIXTURES_SETUP release_package TIMEOUT 1200
  PROCESSORS ${HEAVY_TEST_SLOTS} ENVIRONMENT JOBS=${HEAVY_TEST_JOBS} COST 40)
add_test(NAME package.lintian COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/lintian_test.sh ${RELEASE_DIR})
add_test(NAME package.manual COMMAND mandoc -Tlint -W style ${RELEASE_DIR}/packaging/hueplate.1)
add_test(NAME package.relations_and_flags
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/relations_test.sh ${RELEASE_DIR})
add_test(NAME package.release_notes
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/release_notes_test.sh ${RELEASE_DIR}
          ${CMAKE_SOURCE_DIR}/NEWS.md ${PROJECT_VERSION})
set_tests_properties(package.manual package.relations_and_flags package.release_notes PROPERTIES
  FIXTURES_REQUIRED release_package)
# The release once more, elsewhere: the same bytes.
if(HUEPLATE_WINDOWS_EXE)
  add_test(NAME package.reproducible
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/reproducible_test.sh ${CMAKE_SOURCE_DIR}
            ${RELEASE_DIR} ${HUEPLATE_WINDOWS_EXE} ${CMAKE_BINARY_DIR}/release-again)
  set_tests_properties(package.reproducible PROPERTIES FIXTURES_REQUIRED release_package
    TIMEOUT 1200 PROCESSORS ${HEAVY_TEST_SLOTS} ENVIRONMENT JOBS=${HEAVY_TEST_JOBS} COST 35)
endif()
add_test(NAME package.appstream
  COMMAND appstreamcli validate --no-net ${RELEASE_DIR}/packaging/${HUEPLATE_APP_ID}.metainfo.xml)
set_tests_properties(package.lintian package.appstream PROPERTIES FIXTURES_REQUIRED release_package)
