# A screen reader's view through AT-SPI: roles, names, states, announcements and the copy action.
add_test(NAME a11y.screen_reader
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/a11y/screen_reader_test.sh $<TARGET_FILE:hueplate>)
# The real screen reader, Orca, heard through its debug log; skipped where it is not installed.
add_test(NAME a11y.orca
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/a11y/orca_test.sh $<TARGET_FILE:hueplate>)
set_tests_properties(a11y.orca PROPERTIES SKIP_RETURN_CODE 77)
