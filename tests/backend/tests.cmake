# Backend tests: the Qt surfaces and window on real widgets, offscreen.
set(BACKEND_SOURCES
  backend/main.cpp
  backend/qt_surface_control_test.cpp
  backend/qt_window_test.cpp
  backend/qt_clipboard_port_test.cpp
)
add_executable(backend_tests ${BACKEND_SOURCES})
target_compile_definitions(backend_tests PRIVATE HUEPLATE_FONTS_CONF="${SUITE_FONTS_CONF}")
# GuiPrivate: a test tells the window a state as its platform would (QWindowSystemInterface).
target_link_libraries(backend_tests PRIVATE hueplate_program hueplate_qt Qt6::Test Qt6::GuiPrivate
                      GTest::gtest)
gtest_discover_tests(backend_tests TEST_PREFIX "backend." DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${SUITE_PROPERTIES})
