# Test scripts beyond the GoogleTest executable.

# The window test: the real SDL window on a virtual X server, keys typed with xdotool.
# window-probe has its own main, so its source is not a .cpp file picked up by the tests' glob.
# It reads the window's pixels back from the X server with Xlib.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(window-probe tests/platform/window_probe.cc)
target_link_libraries(window-probe PRIVATE uranus_platform PkgConfig::SDL2 PkgConfig::X11)
add_test(NAME WindowTest.KeysAndPictureUnderXvfb
  COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/window_test.sh $<TARGET_FILE:window-probe>)
# LeakSanitizer reports allocations that the X and SDL libraries keep until exit.
set_tests_properties(WindowTest.KeysAndPictureUnderXvfb PROPERTIES
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/platform/window_lsan.supp"
  TIMEOUT 120)
