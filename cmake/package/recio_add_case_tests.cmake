# recio_add_case_tests(TARGET program CASES dir [PREFIX name])
#
# Makes every case of every case file under dir (*.case, searched recursively) a ctest test
# named PREFIX/<path of the file under dir>/<name of the case> (PREFIX defaults to the
# target's name), so that `ctest -R` picks one case, a file or a folder. Each test runs the
# byte-exact case runner recio-e2e with the target's executable for its one case
# (--case N), whatever program the case names, so a port is checked against the cases
# recorded from the program it replaces. A relative dir is taken from the current source
# directory; a change of a case file configures the project again. A ';' of a case's name
# shows as ',' in its test's name.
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
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${case})
    # The "=== case NAME" lines in order, read as plain text: a name may hold any character.
    file(READ ${case} text)
    string(PREPEND text "\n")
    set(index 0)
    while(TRUE)
      string(FIND "${text}" "\n=== case " at)
      if(at EQUAL -1)
        break()
      endif()
      math(EXPR from "${at} + 10")
      string(SUBSTRING "${text}" ${from} -1 text)
      string(FIND "${text}" "\n" end)
      string(SUBSTRING "${text}" 0 ${end} name)
      string(REGEX REPLACE "\r$" "" name "${name}")
      string(REPLACE ";" "," name "${name}")
      math(EXPR index "${index} + 1")
      add_test(NAME "${arg_PREFIX}/${rel}/${name}"
               COMMAND recio::e2e --program $<TARGET_FILE:${arg_TARGET}> --case ${index} ${case})
    endwhile()
    if(index EQUAL 0)
      message(FATAL_ERROR "recio_add_case_tests: ${case} holds no case")
    endif()
  endforeach()
endfunction()
