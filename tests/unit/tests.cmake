# Unit tests: the program's logic on the recording toolkit and an in-memory bitmap.
set(UNIT_SOURCES
  unit/chart_test.cpp
  unit/canvas_test.cpp
  unit/clipboard_test.cpp
  unit/copy_test.cpp
  unit/button_test.cpp
  unit/property_test.cpp
  unit/keys_test.cpp
  unit/focus_cue_test.cpp
  unit/colour_words_test.cpp
  unit/scale_test.cpp
  unit/announcing_sink_test.cpp
  unit/portable_rules_test.cpp
  unit/caption_fit_test.cpp
  unit/form_host_test.cpp
)
add_executable(unit_tests ${UNIT_SOURCES})
target_link_libraries(unit_tests PRIVATE hueplate_program GTest::gtest_main)
gtest_discover_tests(unit_tests TEST_PREFIX "unit." DISCOVERY_MODE PRE_TEST
  PROPERTIES ${SUITE_PROPERTIES})
