# The same suite on the Windows build under Wine, when it has been built (make test does).
set(HUEPLATE_WINDOWS_EXE "" CACHE FILEPATH "The Windows build's hueplate.exe, to test under Wine")
if(HUEPLATE_WINDOWS_EXE)
  set(WINE_ROOT ${CMAKE_BINARY_DIR}/wine)
  get_filename_component(WINDOWS_BUILD ${HUEPLATE_WINDOWS_EXE} DIRECTORY)
  set(HUEPLATE_WINDOWS_HOLD_CLIPBOARD ${WINDOWS_BUILD}/hold_clipboard.exe)
  set(PASTE_BOX "${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${WINDOWS_BUILD}/paste_box.exe")
  set(WINE_END "--hueplate-wine-end=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} --end-session")
  add_test(NAME windows.self_contained_exe
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/check_exe.sh ${HUEPLATE_WINDOWS_EXE})
  add_test(NAME windows.icon_sizes
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/wine/check_icon.py ${WINDOWS_BUILD}/program/win32/hueplate.ico)
  add_test(NAME wine.prefix COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/make_prefix.sh ${WINE_ROOT})
  set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
  # The tests' own copies of the prefix, and their Wine servers' folder, go when they are done.
  add_test(NAME wine.cleanup COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/cleanup.sh ${WINE_ROOT})
  set_tests_properties(wine.cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix)
  # Each group of cases keeps X servers with their Wine sessions for its cases, one case at a
  # time in each (e2e/kept_server.cpp), and ends them at the group's end.
  function(keep_wine_sessions group)
    set(pool ${WINE_ROOT}/pool-${group})
    set(WINE_POOL "--hueplate-wine-pool=${pool}"
      "--hueplate-wine-keeper=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${WINDOWS_BUILD}/wine_keeper.exe"
      PARENT_SCOPE)
    # The same end before the group: what an interrupted run left is gone. (The group's cases
    # need the prefix through these.)
    foreach(end start end)
      add_test(NAME wine.${group}.sessions_${end}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/end_pool.sh ${WINE_ROOT} ${pool})
    endforeach()
    set_tests_properties(wine.${group}.sessions_start PROPERTIES FIXTURES_SETUP wine_pool_${group}
      FIXTURES_REQUIRED wine_prefix)
    set_tests_properties(wine.${group}.sessions_end PROPERTIES FIXTURES_CLEANUP wine_pool_${group}
      FIXTURES_REQUIRED wine_prefix)
  endfunction()
  keep_wine_sessions(e2e)
  gtest_discover_tests(e2e_tests TEST_PREFIX "wine." DISCOVERY_MODE PRE_TEST
    EXTRA_ARGS "--hueplate-command=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${HUEPLATE_WINDOWS_EXE}"
               "--hueplate-platform=wine" "${WINE_END}" ${WINE_POOL}
               "--hueplate-hold-clipboard=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${HUEPLATE_WINDOWS_HOLD_CLIPBOARD}"
               "--hueplate-reference=${HUEPLATE_E2E_COMMAND}"
               "--hueplate-paste-box=${PASTE_BOX}"
               "--hueplate-msaa-client=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${WINDOWS_BUILD}/msaa_client.exe"
               "--hueplate-startup-fault=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${WINDOWS_BUILD}/hueplate_startup_fault.exe"
               "--hueplate-post-message=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${WINDOWS_BUILD}/post_message.exe"
    PROPERTIES FIXTURES_REQUIRED wine_pool_e2e ${SUITE_ENVIRONMENT}
    DISCOVERY_TIMEOUT 30)
  # A kept slot is handed on as new whatever its last case left, and the check of that fails
  # when the clearing is left out.
  add_executable(e2e_planted_leftovers e2e/planted_leftovers.cpp)
  target_link_libraries(e2e_planted_leftovers PRIVATE e2e_harness)
  add_test(NAME wine.kept_slot_is_handed_on_as_new
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/kept_server_test.sh ${WINE_ROOT} ${WINE_ROOT}/pool-handed-on
            $<TARGET_FILE:e2e_planted_leftovers> $<TARGET_FILE:e2e_tests>
            "--hueplate-command=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${HUEPLATE_WINDOWS_EXE}"
            "--hueplate-platform=wine" "${WINE_END}" ${WINE_POOL} "--hueplate-paste-box=${PASTE_BOX}")
  set_tests_properties(wine.kept_slot_is_handed_on_as_new PROPERTIES FIXTURES_REQUIRED wine_prefix)
  foreach(wm IN LISTS WINDOW_MANAGERS)
    keep_wine_sessions(${wm})
    gtest_discover_tests(e2e_wm_tests TEST_PREFIX "wine.${wm}." DISCOVERY_MODE PRE_TEST
      EXTRA_ARGS "--hueplate-command=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${HUEPLATE_WINDOWS_EXE}"
                 "--hueplate-platform=wine" "${WINE_END}" ${WINE_POOL}
                 "--hueplate-window-manager=${WINDOW_MANAGER_${wm}}"
      PROPERTIES FIXTURES_REQUIRED wine_pool_${wm} ${SUITE_ENVIRONMENT}
      DISCOVERY_TIMEOUT 30)
  endforeach()
  # The Windows build's desktop sessions: the program is an X client of each, through Xwayland
  # on a Wayland one (so not Weston's, which has no X server).
  set(WINE_DESKTOPS gnome-x11 kde-x11 gnome-wayland kde-wayland)
  add_desktop_tests(wine.desktop SESSIONS ${WINE_DESKTOPS} ARGS
    "--hueplate-command=${CMAKE_CURRENT_SOURCE_DIR}/wine/run_exe.sh ${WINE_ROOT} ${HUEPLATE_WINDOWS_EXE}"
    "--hueplate-platform=wine" "${WINE_END}")
  foreach(desktop IN LISTS WINE_DESKTOPS)
    set_tests_properties(wine.desktop.${desktop} PROPERTIES FIXTURES_REQUIRED "wine_prefix;desktop_installed")
  endforeach()
  # A stranger's uxtheme.dll beside the exe is never loaded.
  add_test(NAME wine.dll_search
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/dll_search_test.sh ${WINE_ROOT} ${HUEPLATE_WINDOWS_EXE}
            ${WINDOWS_BUILD}/planted/uxtheme.dll)
  set_tests_properties(wine.dll_search PROPERTIES FIXTURES_REQUIRED wine_prefix)
  # The Linux build's copies pasted into a Windows text box, through Wine's clipboard bridge.
  gtest_discover_tests(e2e_paste_tests TEST_PREFIX "paste." DISCOVERY_MODE PRE_TEST
    EXTRA_ARGS "--hueplate-command=${HUEPLATE_E2E_COMMAND}" "--hueplate-paste-box=${PASTE_BOX}"
               "${WINE_END}"
    PROPERTIES FIXTURES_REQUIRED wine_prefix ${SUITE_ENVIRONMENT}
    DISCOVERY_TIMEOUT 30)
endif()
