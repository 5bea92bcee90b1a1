# End-to-end tests: the built program in its own Xvfb, driven and read by X clients.
find_package(X11 REQUIRED)
# The harness: the private X server, the program under test, real input, the clipboard's tools.
add_library(e2e_harness STATIC e2e/main.cpp e2e/x11_server.cpp e2e/kept_server.cpp e2e/x11_app.cpp
  e2e/x11_properties.cpp e2e/clipboard_tools.cpp e2e/frame_mark.cpp)
target_link_libraries(e2e_harness PUBLIC GTest::gtest X11::X11 X11::Xtst X11::Xfixes)
target_include_directories(e2e_harness PUBLIC ${CMAKE_SOURCE_DIR})
# What a user sees and does in a desktop session: run on a bare X server and under real window
# managers, compiled once for both.
set(E2E_DESKTOP_SOURCES
  e2e/window_test.cpp
  e2e/chart_test.cpp
  e2e/copy_test.cpp
  e2e/button_test.cpp
  e2e/focus_test.cpp
  e2e/focus_cue_test.cpp
)
add_library(e2e_desktop_cases OBJECT ${E2E_DESKTOP_SOURCES})
target_link_libraries(e2e_desktop_cases PUBLIC e2e_harness)
# Where users paste: in the suite, and on its own for the Linux build.
add_library(e2e_paste_cases OBJECT e2e/paste_target_test.cpp)
target_link_libraries(e2e_paste_cases PUBLIC e2e_harness)
add_executable(e2e_tests
  e2e/clipboard_lock_test.cpp
  e2e/cross_build_test.cpp
  e2e/scaled_test.cpp
  e2e/robustness_test.cpp
  e2e/hostile_client_test.cpp
  e2e/extension_hiding_proxy.cpp
  e2e/process_test.cpp
  e2e/queued_copy_test.cpp
  e2e/high_dpi_test.cpp
  e2e/wayland_test.cpp
  e2e/msaa_test.cpp
  e2e/startup_failure_test.cpp
  e2e/hostile_compositor_test.cpp
  e2e/posted_message_test.cpp
  e2e/session_bus_test.cpp
  e2e/caption_fit_test.cpp
  e2e/kept_server_test.cpp
)
# Where users paste: run on its own for the Linux build (the Windows build's run is in the suite).
add_executable(e2e_paste_tests)
target_link_libraries(e2e_paste_tests PRIVATE e2e_paste_cases)
# The desktop tests again with what only a window manager does to the window.
add_executable(e2e_wm_tests e2e/window_manager_test.cpp)
# The program to start is a parameter, so the same suite can drive another build of it.
set(HUEPLATE_E2E_COMMAND "${CMAKE_BINARY_DIR}/hueplate" CACHE STRING "Command that starts the program")
# The desktops most people run, GNOME Shell and KWin on X11 and on Wayland, and Weston, Wayland
# with no X server: one session of each for the whole table of a user's steps (a CTest test
# each, per build).
add_executable(e2e_desktop_tests e2e/desktop_test.cpp e2e/desktop_session.cpp)
target_link_libraries(e2e_desktop_tests PRIVATE e2e_harness)
set(DESKTOP_SESSION ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop_session.sh)
target_compile_definitions(e2e_desktop_tests PRIVATE HUEPLATE_DESKTOP_SESSION="${DESKTOP_SESSION}")
add_dependencies(e2e_desktop_tests hueplate)
# The sessions run with the program's desktop entry and icons installed, as the package installs
# them, on their data path: the desktop finds the window's icon through them.
set(DESKTOP_INSTALLED ${CMAKE_CURRENT_BINARY_DIR}/desktop-installed)
add_test(NAME desktop.install COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR}
  --prefix ${DESKTOP_INSTALLED})
set_tests_properties(desktop.install PROPERTIES FIXTURES_SETUP desktop_installed)
# An X11 desktop's shell is the test's window manager; a Wayland one the test starts itself.
function(add_desktop_tests prefix)
  cmake_parse_arguments(PARSE_ARGV 1 DESKTOP "" "" "SESSIONS;ARGS")
  foreach(desktop IN LISTS DESKTOP_SESSIONS)
    set(session "--hueplate-desktop=${desktop}")
    if(NOT desktop MATCHES "-wayland$")
      list(APPEND session "--hueplate-window-manager=${DESKTOP_SESSION} ${desktop}")
    endif()
    add_test(NAME ${prefix}.${desktop} COMMAND e2e_desktop_tests ${session} ${DESKTOP_ARGS})
    # A desktop's session mostly waits: its shell and programs use about a fifth of one
    # processor over it (counted from their processes' times), so it takes one slot.
    set_tests_properties(${prefix}.${desktop} PROPERTIES SKIP_REGULAR_EXPRESSION "is not installed here"
      TIMEOUT 600 COST 40 FIXTURES_REQUIRED desktop_installed
      ENVIRONMENT "XDG_DATA_DIRS=${DESKTOP_INSTALLED}/share:/usr/local/share:/usr/share")
  endforeach()
endfunction()
set(DESKTOPS gnome-x11 kde-x11 gnome-wayland kde-wayland weston-wayland)
add_desktop_tests(desktop SESSIONS ${DESKTOPS} ARGS "--hueplate-command=${HUEPLATE_E2E_COMMAND}")
# Buses and bus clients that misbehave: a broker that stays silent or hands out a silent bus, a
# bus that streams signals or answers with a huge reply.
add_executable(fake_bus e2e/fake_bus.cpp)
target_link_libraries(fake_bus PRIVATE PkgConfig::DBUS)
# A clipboard manager for the tests of what outlives the program.
pkg_check_modules(WAYLAND_SERVER REQUIRED IMPORTED_TARGET wayland-server)
add_executable(fake_compositor e2e/fake_compositor.cpp)
target_link_libraries(fake_compositor PRIVATE PkgConfig::WAYLAND_SERVER)
# A system without anonymous memory files, preloaded into the program.
add_library(without_memfd MODULE e2e/without_memfd.cpp)
target_link_libraries(without_memfd PRIVATE ${CMAKE_DL_LIBS})
add_executable(clipboard_manager e2e/clipboard_manager.cpp)
target_link_libraries(clipboard_manager PRIVATE X11::X11)
target_link_libraries(e2e_tests PRIVATE e2e_desktop_cases e2e_paste_cases)
target_link_libraries(e2e_wm_tests PRIVATE e2e_desktop_cases)
# Screenshots the tests save, for a person to look at (HUEPLATE_SHOTS overrides).
target_compile_definitions(e2e_harness PUBLIC HUEPLATE_SHOTS_DIR="${CMAKE_BINARY_DIR}/shots"
  HUEPLATE_CLIPBOARD_MANAGER="$<TARGET_FILE:clipboard_manager>"
  HUEPLATE_FAKE_BUS="$<TARGET_FILE:fake_bus>"
  HUEPLATE_FAKE_COMPOSITOR="$<TARGET_FILE:fake_compositor>"
  HUEPLATE_WITHOUT_MEMFD="$<TARGET_FILE:without_memfd>"
  HUEPLATE_FONTS_CONF="${SUITE_FONTS_CONF}" HUEPLATE_FONTS_CACHE="${SUITE_FONTS_CACHE}")
gtest_discover_tests(e2e_tests TEST_PREFIX "e2e." DISCOVERY_MODE PRE_TEST
  EXTRA_ARGS "--hueplate-command=${HUEPLATE_E2E_COMMAND}"
  PROPERTIES ${SUITE_PROPERTIES}
  DISCOVERY_TIMEOUT 30)

# The desktop tests under real window managers, as users have them.
set(WINDOW_MANAGER_openbox "openbox --sm-disable")
set(WINDOW_MANAGER_xfwm4 "${SESSION_BUS} xfwm4 --compositor=off --sm-client-disable")
set(WINDOW_MANAGERS openbox xfwm4)
foreach(wm IN LISTS WINDOW_MANAGERS)
  gtest_discover_tests(e2e_wm_tests TEST_PREFIX "${wm}." DISCOVERY_MODE PRE_TEST
    EXTRA_ARGS "--hueplate-command=${HUEPLATE_E2E_COMMAND}"
               "--hueplate-window-manager=${WINDOW_MANAGER_${wm}}"
    PROPERTIES ${SUITE_PROPERTIES}
    DISCOVERY_TIMEOUT 30)
endforeach()

add_dependencies(e2e_tests hueplate clipboard_manager fake_bus fake_compositor without_memfd)
add_dependencies(e2e_wm_tests hueplate clipboard_manager)
add_dependencies(e2e_paste_tests hueplate)
