# Test scripts beyond the GoogleTest executable.

# The window test: the real SDL window on a virtual X server, keys typed with xdotool.
# window-probe has its own main, so its source is not a .cpp file picked up by the tests' glob.
# It reads the window's pixels back from the X server with Xlib; SDL2 it loads as the program
# does, when the window opens.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(window-probe tests/platform/window_probe.cc)
target_link_libraries(window-probe PRIVATE uranus_platform PkgConfig::X11)
add_test(NAME WindowTest.KeysAndPictureUnderXvfb
  COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/window_test.sh $<TARGET_FILE:window-probe>
          $<TARGET_FILE:uranus-finder>)
# LeakSanitizer reports allocations that the X and SDL libraries keep until exit.
set_tests_properties(WindowTest.KeysAndPictureUnderXvfb PROPERTIES
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/platform/window_lsan.supp"
  TIMEOUT 120)

# The commands without a window start without SDL2 and the libraries it pulls in: the program
# does not name it among the libraries it needs (it is loaded when a window opens).
add_test(NAME StartUp.WithoutTheWindowsLibraries
  COMMAND sh -c "readelf -d \"$1\" | grep NEEDED && ! readelf -d \"$1\" | grep -q SDL2" sh
          $<TARGET_FILE:uranus-finder>)

# The web page in headless Chromium: the same screens as the program, and no network. make test
# builds the page (make web) first; the sanitizer build has no page of its own and skips it.
find_program(NODE_PROGRAM node)
if(NODE_PROGRAM AND NOT URANUS_SANITIZE)
  # The numbers and screens both builds must share, printed; the web build has its own copy.
  add_executable(web-parity tests/platform/web/parity.cc)
  target_link_libraries(web-parity PRIVATE uranus_app)
  set(URANUS_WEB_PAGE ${CMAKE_SOURCE_DIR}/build-web/uranus-finder.html
      CACHE FILEPATH "The web page that the web test drives")
  # One entry a part of the test (web_test.mjs PART), each with a browser of its own, so that
  # ctest runs them side by side.
  foreach(part parity scripts sky screens tables clock settings phone offline)
    add_test(NAME WebPage.SameScreensAsTheProgramOffline/${part}
      COMMAND ${NODE_PROGRAM} ${CMAKE_SOURCE_DIR}/tests/platform/web/web_test.mjs
              ${URANUS_WEB_PAGE} $<TARGET_FILE:uranus-finder> ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_SOURCE_DIR}/tests/data/golden $<TARGET_FILE:web-parity> ${part})
    set_tests_properties(WebPage.SameScreensAsTheProgramOffline/${part} PROPERTIES
      SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
  # The page on a phone, in portrait and turned: prompts, texts written large, night, the way
  # back from a table.
  add_test(NAME WebPage.OnAPhone
    COMMAND ${NODE_PROGRAM} ${CMAKE_SOURCE_DIR}/tests/platform/web/phone_test.mjs
            ${URANUS_WEB_PAGE})
  set_tests_properties(WebPage.OnAPhone PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  # The page's Save chart and Print keys.
  add_test(NAME WebPage.SaveChartAndPrint
    COMMAND ${NODE_PROGRAM} ${CMAKE_SOURCE_DIR}/tests/platform/web/print_test.mjs
            ${URANUS_WEB_PAGE})
  set_tests_properties(WebPage.SaveChartAndPrint PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  # The observer's equipment kept in the browser and chosen in the page's form.
  add_test(NAME WebPage.Equipment
    COMMAND ${NODE_PROGRAM} ${CMAKE_SOURCE_DIR}/tests/platform/web/equipment_test.mjs
            ${URANUS_WEB_PAGE})
  set_tests_properties(WebPage.Equipment PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# Each folder of src/ includes only the layers its rules allow (tools/include_rules.sh).
add_test(NAME Layers.IncludeRules COMMAND ${CMAKE_SOURCE_DIR}/tools/include_rules.sh ${CMAKE_SOURCE_DIR})
# README.md's table of those rules is the one the script writes (include_rules.sh --table).
add_test(NAME Layers.ReadmeTable
  COMMAND ${CMAKE_SOURCE_DIR}/tools/include_rules.sh --readme ${CMAKE_SOURCE_DIR})

# identify on synthetic photographs (tools/make_identify_images.py: PyEphem, ERFA, astropy),
# made into the build tree by the test itself (and kept there while the generator is the same):
# detection, identification with and without world
# coordinates, 8-bit PNG, residuals and the time of the exposure, each against its floor.
find_program(URANUS_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(URANUS_SYSTEM_PYTHON)
  add_test(NAME IdentifyFloors.SyntheticPhotographs
    COMMAND ${URANUS_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tests/identify_command/identify_floors.py
            $<TARGET_FILE:uranus-finder> ${CMAKE_BINARY_DIR}/identify-photographs --count 60)
  # Its runs go four at a time (identify_floors.py --jobs): ctest counts it as four tests.
  set_tests_properties(IdentifyFloors.SyntheticPhotographs PROPERTIES TIMEOUT 1200 PROCESSORS 4)
endif()
