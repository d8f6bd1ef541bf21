# Kept fuzz inputs as plain tests: each target built with a small main that runs the files it
# is given, and one test per file of fuzz/corpus/<target>/. Needs no libFuzzer.
# fuzz/slow/<target>/ keeps inputs that are no fault but run longer than the fuzzers' time limit
# under the sanitizers (a format that fills a 16 MiB record one literal at a time): not replayed.
set(recio_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(target list_input_fuzz file_input_fuzz format_fuzz field_readers_fuzz internal_file_fuzz
    file_control_fuzz unformatted_input_fuzz direct_input_fuzz)
  set(replay ${target}_replay)
  add_executable(${replay} ${recio_fuzz_dir}/${target}.cpp ${recio_fuzz_dir}/replay_main.cpp)
  target_link_libraries(${replay} PRIVATE recio_internals)
  file(GLOB kept_inputs CONFIGURE_DEPENDS ${recio_fuzz_dir}/corpus/${target}/*)
  foreach(input ${kept_inputs})
    get_filename_component(input_name ${input} NAME)
    add_test(NAME fuzz.${target}.${input_name} COMMAND ${replay} ${input})
    set_tests_properties(fuzz.${target}.${input_name} PROPERTIES TIMEOUT 30)
  endforeach()
endforeach()
