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

# The sky's files that use libnova and ERFA (sky/erfa_libnova) are the program's, with the two
# libraries compiled for the page below.
uranus_core_layers(${URANUS_FONT_CPP} sky/erfa_libnova)

# ERFA and libnova, compiled for the page from Debian's source packages of the versions the
# program links (tools/web-sky-sources.sh unpacks them into URANUS_SKY_SOURCES): the files each
# src/Makefile.am lists, with the few macros their configure scripts would define.
if(NOT URANUS_SKY_SOURCES)
  set(URANUS_SKY_SOURCES ${CMAKE_BINARY_DIR}/sky-sources)
endif()
if(NOT EXISTS ${URANUS_SKY_SOURCES}/erfa/src/Makefile.am
   OR NOT EXISTS ${URANUS_SKY_SOURCES}/libnova/src/Makefile.am)
  message(FATAL_ERROR "URANUS_SKY_SOURCES must name the unpacked sources of erfa and libnova "
                      "(by default build-web/sky-sources); make web unpacks them first")
endif()
enable_language(C)
# The sources of the automake variable VARIABLE in MAKEFILE_AM, as full paths.
function(automake_sources out makefile_am variable)
  file(READ ${makefile_am} text)
  string(REGEX MATCH "${variable}[ \t]*=(([^\n]*\\\\\n)*[^\n]*)" found "${text}")
  string(REPLACE "\\\n" " " list "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "[A-Za-z0-9_]+\\.c" names "${list}")
  get_filename_component(dir ${makefile_am} DIRECTORY)
  list(TRANSFORM names PREPEND ${dir}/)
  set(${out} ${names} PARENT_SCOPE)
endfunction()
set(SKY_CONFIG_DIR ${CMAKE_BINARY_DIR}/sky-config)
file(CONFIGURE OUTPUT ${SKY_CONFIG_DIR}/config.h @ONLY CONTENT [=[
/* The macros of ERFA's and libnova's configure scripts that their sources use. */
#define PACKAGE_VERSION "2.0.0"
#define PACKAGE_VERSION_MAJOR 2
#define PACKAGE_VERSION_MINOR 0
#define PACKAGE_VERSION_MICRO 0
#define SOFA_VERSION "20210512"
#define HAVE_ROUND 1
]=])
# Their own code, built as Debian builds it (-O2), without this project's warnings, in the
# exact arithmetic of the rest. emcc takes a while to start, so each call compiles a batch of
# files (a few seconds for both libraries, where one call a file takes half a minute).
set(SKY_C_FLAGS -O2 -DNDEBUG -ffp-contract=off -w -DHAVE_CONFIG_H=1 -I${SKY_CONFIG_DIR})
# The static library NAME of the C files SOURCES, compiled by batches with the further flags
# that follow.
function(sky_library name sources)
  set(objects)
  list(LENGTH sources count)
  set(batch 10)
  foreach(first RANGE 0 ${count} ${batch})
    if(first EQUAL count)
      break()
    endif()
    list(SUBLIST sources ${first} ${batch} files)
    set(dir ${CMAKE_BINARY_DIR}/sky-objects/${name}-${first})
    file(MAKE_DIRECTORY ${dir})
    set(outputs)
    foreach(file IN LISTS files)
      get_filename_component(stem ${file} NAME_WE)
      list(APPEND outputs ${dir}/${stem}.o)
    endforeach()
    add_custom_command(OUTPUT ${outputs}
      COMMAND ${CMAKE_C_COMPILER} ${SKY_C_FLAGS} ${ARGN} -c ${files}
      WORKING_DIRECTORY ${dir}
      DEPENDS ${files} ${SKY_CONFIG_DIR}/config.h
      COMMENT "Compiling ${name}: files ${first} on"
      VERBATIM)
    list(APPEND objects ${outputs})
  endforeach()
  add_library(${name} STATIC ${objects})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE C)
endfunction()
automake_sources(ERFA_SOURCES ${URANUS_SKY_SOURCES}/erfa/src/Makefile.am liberfa_la_SOURCES)
sky_library(erfa "${ERFA_SOURCES}" -I${URANUS_SKY_SOURCES}/erfa/src)
target_include_directories(erfa INTERFACE ${URANUS_SKY_SOURCES}/erfa/src)
automake_sources(NOVA_SOURCES ${URANUS_SKY_SOURCES}/libnova/src/Makefile.am libnova_la_SOURCES)
sky_library(nova "${NOVA_SOURCES}" -I${URANUS_SKY_SOURCES}/libnova/src)
target_include_directories(nova INTERFACE ${URANUS_SKY_SOURCES}/libnova/src)
target_link_libraries(uranus_sky PRIVATE erfa nova)

# The page's licence texts: ERFA's licence, libnova's notice and the LGPL, from the sources.
function(html_text out file)
  file(READ ${file} text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
html_text(URANUS_ERFA_LICENCE ${URANUS_SKY_SOURCES}/erfa/LICENSE)
html_text(URANUS_NOVA_LICENCE ${URANUS_SKY_SOURCES}/libnova/COPYING)
# The notice at the head of libnova's sources, without the comment's frame.
file(STRINGS ${URANUS_SKY_SOURCES}/libnova/src/julian_day.c notice LIMIT_COUNT 16)
list(FILTER notice INCLUDE REGEX "^ \\*")
list(TRANSFORM notice REPLACE "^ \\* ?" "")
string(JOIN "\n" URANUS_NOVA_NOTICE ${notice})
string(STRIP "${URANUS_NOVA_NOTICE}" URANUS_NOVA_NOTICE)
string(REPLACE "<" "&lt;" URANUS_NOVA_NOTICE "${URANUS_NOVA_NOTICE}")
string(REPLACE ">" "&gt;" URANUS_NOVA_NOTICE "${URANUS_NOVA_NOTICE}")
set(URANUS_VERSION ${PROJECT_VERSION})
# The packages' versions, from their changelogs.
foreach(package ERFA:erfa NOVA:libnova)
  string(REPLACE ":" ";" package ${package})
  list(GET package 0 key)
  list(GET package 1 name)
  file(STRINGS ${URANUS_SKY_SOURCES}/${name}/debian/changelog first LIMIT_COUNT 1)
  string(REGEX MATCH "\\(([^)]+)\\)" found "${first}")
  set(URANUS_${key}_VERSION ${CMAKE_MATCH_1})
endforeach()
configure_file(${WEB_DIR}/shell.html ${CMAKE_BINARY_DIR}/shell.html @ONLY)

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
uranus_program_rooms(app/page)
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
  --shell-file ${CMAKE_BINARY_DIR}/shell.html
  # (SHELL: keeps the second --pre-js, which CMake would drop as a repeated option)
  "SHELL:--pre-js ${WEB_DIR}/screen_text.js" "SHELL:--pre-js ${WEB_DIR}/page.js"
  "SHELL:--pre-js ${WEB_DIR}/print.js" "SHELL:--pre-js ${WEB_DIR}/equipment.js")
set_target_properties(uranus-finder PROPERTIES
  LINK_DEPENDS "${CMAKE_BINARY_DIR}/shell.html;${WEB_DIR}/screen_text.js;${WEB_DIR}/page.js;${WEB_DIR}/print.js;${WEB_DIR}/equipment.js")

# The page as a small site that opens with no network after one visit (build-web/site).
find_program(URANUS_NODE node REQUIRED)
set(SITE_FILES index.html manifest.webmanifest icon-192.png icon-512.png sw.js)
list(TRANSFORM SITE_FILES PREPEND ${CMAKE_BINARY_DIR}/site/)
add_custom_command(OUTPUT ${SITE_FILES}
  COMMAND ${URANUS_NODE} ${CMAKE_SOURCE_DIR}/tools/web-site.mjs
          $<TARGET_FILE:uranus-finder> ${CMAKE_BINARY_DIR}/site
  DEPENDS uranus-finder ${CMAKE_SOURCE_DIR}/tools/web-site.mjs
  COMMENT "Writing the page's site (build-web/site)")
add_custom_target(uranus-finder-site ALL DEPENDS ${SITE_FILES})

# The numbers and screens the page must share with the program, printed under node for the web
# test (tests/platform/web/parity.cc).
add_executable(web-parity ${CMAKE_SOURCE_DIR}/tests/platform/web/parity.cc)
target_link_libraries(web-parity PRIVATE uranus_app)
set_target_properties(web-parity PROPERTIES SUFFIX ".js")
target_link_options(web-parity PRIVATE -fexceptions -sSINGLE_FILE=1 -sENVIRONMENT=node
                    -sALLOW_MEMORY_GROWTH=1)
