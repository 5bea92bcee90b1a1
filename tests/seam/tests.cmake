# The seam between the program and the toolkit (seam/seam.cmake), on the Qt backend; and
# that a toolkit file that calls into the program does not link.
include(seam/seam.cmake)
link_toolkit_alone(toolkit_alone hueplate_qt)
add_library(planted_call STATIC EXCLUDE_FROM_ALL seam/planted_call.cpp)
target_link_libraries(planted_call PUBLIC hueplate_toolkit)
link_toolkit_alone(toolkit_with_planted_call hueplate_qt planted_call)
set_target_properties(toolkit_with_planted_call PROPERTIES EXCLUDE_FROM_ALL TRUE)
add_test(NAME seam.toolkit_does_not_link_with_a_call_into_the_program
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/seam/seam_gate_test.sh ${CMAKE_BINARY_DIR})
# Nor does it know the program's words: it takes them from the design. Every word of the design
# is looked for in the data of each backend's toolkit objects (the Windows build's too, when
# there is one), and the look must find one planted there.
add_executable(program_words seam/program_words.cpp)
target_link_libraries(program_words PRIVATE hueplate_program)
set(KNOWS_NO_WORDS ${CMAKE_CURRENT_SOURCE_DIR}/seam/knows_no_words.sh $<TARGET_FILE:program_words>)
add_test(NAME seam.toolkit_holds_no_program_words
  COMMAND ${KNOWS_NO_WORDS} $<TARGET_FILE:hueplate_toolkit> $<TARGET_FILE:hueplate_qt>)
if(HUEPLATE_WINDOWS_EXE)
  add_test(NAME seam.windows_toolkit_holds_no_program_words
    COMMAND ${KNOWS_NO_WORDS} ${WINDOWS_BUILD}/toolkit/libhueplate_toolkit.a
            ${WINDOWS_BUILD}/toolkit/win32/libhueplate_win32.a)
endif()
add_library(planted_words STATIC EXCLUDE_FROM_ALL seam/planted_words.cpp)
add_test(NAME seam.words_check_fails_on_a_planted_word
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/seam/words_gate_test.sh ${CMAKE_BINARY_DIR}
          $<TARGET_FILE:program_words> $<TARGET_FILE:planted_words>)
