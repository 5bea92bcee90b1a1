# The lint (clang-tidy on the program's own code, each backend in its own build) and the
# format check of every file; and that both fail on a planted fault. The tests' and the
# bench's own code is linted by make lint (it is most of the time and none of the program).
set(LINT ${CMAKE_SOURCE_DIR}/scripts/lint)
add_test(NAME lint.clang_tidy
  COMMAND ${LINT} ${CMAKE_BINARY_DIR} "${CMAKE_SOURCE_DIR}/(program|toolkit|chart|copy)/" -j ${HEAVY_TEST_JOBS})
set_tests_properties(lint.clang_tidy PROPERTIES PROCESSORS ${HEAVY_TEST_SLOTS} COST 70)
add_test(NAME lint.format COMMAND ${CMAKE_SOURCE_DIR}/scripts/format_check)
# The presets a contributor builds with name targets and folders that exist.
add_test(NAME lint.presets COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/lint/presets_test.sh ${CMAKE_SOURCE_DIR}
  ${CMAKE_BINARY_DIR})
add_test(NAME lint.gates_fail_on_planted_faults
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/lint/gate_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
# Warnings are errors in the project's builds (which turn HUEPLATE_WERROR on) and only warnings
# in a plain configure, a packager's.
if(HUEPLATE_WERROR)
  add_test(NAME lint.warnings_are_errors
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/lint/werror_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
endif()
if(HUEPLATE_WINDOWS_EXE)
  add_test(NAME lint.clang_tidy_windows
    COMMAND ${LINT} --windows ${WINDOWS_BUILD} "${CMAKE_SOURCE_DIR}/(toolkit|program)/win32/" -j ${HEAVY_TEST_JOBS})
  set_tests_properties(lint.clang_tidy_windows PROPERTIES PROCESSORS ${HEAVY_TEST_SLOTS})
endif()
