# recio_add_case_tests(TARGET program CASES dir [PREFIX name])
#
# Makes every case file under dir (*.case, searched recursively) a ctest test named
# PREFIX/<path of the file under dir> (PREFIX defaults to the target's name). Each test runs
# the byte-exact case runner recio-e2e with the target's executable for every case of the
# file, whatever program the case names, so a port is checked against the cases recorded from
# the program it replaces. A relative dir is taken from the current source directory.
function(recio_add_case_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;CASES;PREFIX" "")
  if(NOT arg_TARGET OR NOT arg_CASES)
    message(FATAL_ERROR "recio_add_case_tests: TARGET and CASES are both required")
  endif()
  if(NOT TARGET ${arg_TARGET})
    message(FATAL_ERROR "recio_add_case_tests: ${arg_TARGET} is not a target")
  endif()
  if(NOT TARGET recio::e2e)
    message(FATAL_ERROR "recio_add_case_tests: the case runner recio::e2e is not built "
                        "(configure recio with -DRECIO_CASE_RUNNER=ON)")
  endif()
  if(NOT arg_PREFIX)
    set(arg_PREFIX ${arg_TARGET})
  endif()
  get_filename_component(dir ${arg_CASES} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE cases CONFIGURE_DEPENDS ${dir}/*.case)
  if(NOT cases)
    message(FATAL_ERROR "recio_add_case_tests: no .case file under ${dir}")
  endif()
  foreach(case ${cases})
    file(RELATIVE_PATH rel ${dir} ${case})
    add_test(NAME ${arg_PREFIX}/${rel}
             COMMAND recio::e2e --program $<TARGET_FILE:${arg_TARGET}> ${case})
  endforeach()
endfunction()
