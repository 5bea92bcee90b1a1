# The seam between the program and the toolkit: toolkit_alone.cpp linked from every object of
# the toolkit layer and of one backend, and nothing of the program. Built with the rest, so a
# toolkit file that calls into the program breaks the build.

# `name` links every object of `backend`, of the toolkit and of any further static library
# given (ARGN), then those libraries again for what they need themselves.
function(link_toolkit_alone name backend)
  set(archives)
  foreach(library IN LISTS ARGN ITEMS hueplate_toolkit ${backend})
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  add_executable(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toolkit_alone.cpp)
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive
                        ${ARGN} ${backend})
endfunction()
