# The chart in a web page: build-web/uranus-finder.html, one self-contained file that runs
# offline. Configured by `make web` with emscripten's toolchain. The console font is embedded by
# the native build's tool (URANUS_FONT_CPP names its output); emscripten's ports (SDL2, zlib,
# libpng) are not used, so the page has a presenter of its own (web_backend.cpp, page.js).
if(NOT URANUS_FONT_CPP OR NOT EXISTS ${URANUS_FONT_CPP})
  message(FATAL_ERROR "URANUS_FONT_CPP must name the font table of the native build "
                      "(build/generated/font_data.cpp); make web builds it first")
endif()
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)

# C++ exceptions end a run (ProgramExit); they must unwind through the suspended program too.
add_compile_options(-fexceptions)

# libnova and ERFA have no web build: the sky's files that use them (sky/native) give way to
# stand-ins (sky/web), and the page refuses the options that need them.
uranus_core_layers(${URANUS_FONT_CPP} sky/web)
# The platform: the page (platform/web) instead of the SDL window (platform/sdl) and libpng
# (platform/png); scripts run, but the page writes no PNG files.
uranus_layer(uranus_platform platform platform/web)
target_link_libraries(uranus_platform PUBLIC uranus_console)

# CLI11, nlohmann-json and toml++ (as a header-only library here) from the system: their
# directories alone, not the rest of /usr/include (glibc's headers do not fit emscripten's C
# library).
set(HEADER_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${HEADER_DIR})
foreach(dir CLI nlohmann toml++)
  if(NOT EXISTS ${HEADER_DIR}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${HEADER_DIR}/${dir} SYMBOLIC)
  endif()
endforeach()
uranus_program_rooms(app/web)
foreach(room uranus_cli uranus_settings uranus_interactive uranus_reports)
  target_include_directories(${room} SYSTEM PRIVATE ${HEADER_DIR})
  target_compile_definitions(${room} PRIVATE TOML_HEADER_ONLY=1)
endforeach()

set(CMAKE_EXECUTABLE_SUFFIX ".html")
add_executable(uranus-finder src/web_main.cpp)
target_link_libraries(uranus-finder PRIVATE uranus_app)
target_link_options(uranus-finder PRIVATE
  -fexceptions
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sSINGLE_FILE=1 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sMINIFY_HTML=0
  --shell-file ${WEB_DIR}/shell.html --pre-js ${WEB_DIR}/page.js)
set_target_properties(uranus-finder PROPERTIES
  LINK_DEPENDS "${WEB_DIR}/shell.html;${WEB_DIR}/page.js")

# The numbers and screens the page must share with the program, printed under node for the web
# test (tests/platform/web/parity.cc).
add_executable(web-parity ${CMAKE_SOURCE_DIR}/tests/platform/web/parity.cc)
target_link_libraries(web-parity PRIVATE uranus_app)
set_target_properties(web-parity PROPERTIES SUFFIX ".js")
target_link_options(web-parity PRIVATE -fexceptions -sSINGLE_FILE=1 -sENVIRONMENT=node
                    -sALLOW_MEMORY_GROWTH=1)
