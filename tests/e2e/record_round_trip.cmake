# Records every case of CASES by running it (recio-e2e --record), then runs the recorded file:
# each recorded case must pass, whatever the original expected. Arguments: RUNNER, BIN,
# CASES, OUT.
execute_process(COMMAND ${RUNNER} --bin ${BIN} --record ${CASES}
  RESULT_VARIABLE status OUTPUT_FILE ${OUT} ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "recording ${CASES} failed:\n${errors}")
endif()
execute_process(COMMAND ${RUNNER} --bin ${BIN} ${OUT} RESULT_VARIABLE status OUTPUT_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the recorded cases do not pass:\n${report}")
endif()
