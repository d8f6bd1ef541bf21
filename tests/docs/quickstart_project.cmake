# The project of docs/quickstart.md built as a user who follows the page builds it: recio
# installed from this build into a scratch prefix, the page's files written (the blocks that
# say file=NAME), the project configured against the prefix, built, and its case test run.
# Arguments: BUILD, TOOL (recio-docs-blocks), PAGE, WORK, GENERATOR, MAKE, CXX, FLAGS.
file(REMOVE_RECURSE ${WORK})
function(step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "quickstart: ${what} failed:\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()
step("installing recio" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
step("writing the page's files" ${TOOL} --project ${WORK}/hello ${PAGE})
step("configuring the project" ${CMAKE_COMMAND} -S ${WORK}/hello -B ${WORK}/hello/build -G ${GENERATOR}
     -DCMAKE_MAKE_PROGRAM=${MAKE} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}"
     -DCMAKE_PREFIX_PATH=${WORK}/prefix)
step("building the project" ${CMAKE_COMMAND} --build ${WORK}/hello/build)
step("running its case test" ${CMAKE_COMMAND} -E env CTEST_PARALLEL_LEVEL=1
     ${CMAKE_CTEST_COMMAND} --test-dir ${WORK}/hello/build --no-tests=error --output-on-failure)
if(NOT step_output MATCHES "100% tests passed, 0 tests failed out of 1\n")
  message(FATAL_ERROR "quickstart: ctest did not run the one case:\n${step_output}")
endif()
