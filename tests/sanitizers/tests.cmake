# Everything above once more on the sanitized build: unit and backend tests compiled with the
# sanitizers, and the end-to-end suite driving the sanitized program. Leaks count as failures;
# those of the libraries underneath (Qt, fontconfig, X) are not ours and are suppressed.
if(HUEPLATE_SANITIZERS)
  set(SANITIZER_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/lsan.supp:print_suppressions=0")
  add_executable(unit_tests_asan ${UNIT_SOURCES})
  target_link_libraries(unit_tests_asan PRIVATE hueplate_program_asan GTest::gtest_main)
  gtest_discover_tests(unit_tests_asan TEST_PREFIX "asan.unit." DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${SANITIZER_ENV}" ${SUITE_PROPERTIES})
  add_executable(backend_tests_asan ${BACKEND_SOURCES})
  target_compile_definitions(backend_tests_asan PRIVATE HUEPLATE_FONTS_CONF="${SUITE_FONTS_CONF}")
  target_link_libraries(backend_tests_asan PRIVATE hueplate_program_asan hueplate_qt_asan Qt6::Test
                        Qt6::GuiPrivate GTest::gtest)
  gtest_discover_tests(backend_tests_asan TEST_PREFIX "asan.backend." DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${SANITIZER_ENV}" ${SUITE_PROPERTIES})
  # The sanitized program with a leak planted in the copy button's handler (sanitizers/
  # planted_leak.cpp, which stands in for tk::Chr and calls it), to prove that the leak check
  # sees the program's own leaks.
  add_executable(hueplate_asan_leak ${CMAKE_SOURCE_DIR}/program/qt/main.cpp sanitizers/planted_leak.cpp)
  target_link_libraries(hueplate_asan_leak PRIVATE hueplate_program_asan hueplate_qt_asan)
  target_link_options(hueplate_asan_leak PRIVATE -Wl,--wrap=_ZN2tk3ChrB5cxx11Ei)
  add_dependencies(e2e_tests hueplate_asan hueplate_asan_leak)
  add_test(NAME asan.leak_gate
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/leak_gate_test.sh $<TARGET_FILE:e2e_tests>
            $<TARGET_FILE:hueplate_asan_leak>)
  set_tests_properties(asan.leak_gate PROPERTIES ENVIRONMENT "${SANITIZER_ENV}")
  add_test(NAME asan.a11y.screen_reader
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/a11y/screen_reader_test.sh $<TARGET_FILE:hueplate_asan>)
  set_tests_properties(asan.a11y.screen_reader PROPERTIES ENVIRONMENT "${SANITIZER_ENV}")
  gtest_discover_tests(e2e_tests TEST_PREFIX "asan.e2e." DISCOVERY_MODE PRE_TEST
    EXTRA_ARGS "--hueplate-command=${CMAKE_BINARY_DIR}/hueplate_asan" "--hueplate-sanitized"
    PROPERTIES ENVIRONMENT "${SANITIZER_ENV}" ${SUITE_PROPERTIES}
    DISCOVERY_TIMEOUT 30)
endif()
