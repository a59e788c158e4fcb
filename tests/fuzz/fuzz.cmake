# The fuzzers, one executable each, and a test for each that runs it once over every input of
# its committed corpus (tests/fuzz/corpus/NAME), the inputs that found faults included.
enable_testing()
set(URANUS_FUZZERS number_parser line_input script_parser program settings_reader star_reader
    photo_fits photo_png photo_jpeg photo_tiff)
foreach(name IN LISTS URANUS_FUZZERS)
  add_executable(fuzz-${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.cc)
  target_link_libraries(fuzz-${name} PRIVATE uranus_app uranus_photo nlohmann_json::nlohmann_json)
  target_include_directories(fuzz-${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)  # the test doubles
  target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME Fuzz.${name}
    COMMAND fuzz-${name} -runs=0 ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set_tests_properties(Fuzz.${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/fuzz/lsan.supp")
endforeach()
