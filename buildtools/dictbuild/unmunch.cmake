# Expands a hunspell word file with its affix file into one word a line.
execute_process(COMMAND unmunch ${DIC} ${AFF} OUTPUT_FILE ${OUT} ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "unmunch failed (${rc}) on ${DIC}")
endif()
