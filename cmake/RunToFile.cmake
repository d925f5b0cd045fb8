# Runs PROGRAM with ARGS and ARGS2 and writes its output to OUTPUT; GZIP=ON compresses the
# result as manual pages are kept (gzip -9n: no name or time inside, so builds are repeatable).
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} ${ARGS} ${ARGS2}
                OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} failed: ${rc}")
endif()
if(GZIP)
  execute_process(COMMAND gzip -9nf ${OUTPUT}.tmp RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${OUTPUT}.tmp failed: ${rc}")
  endif()
  file(RENAME ${OUTPUT}.tmp.gz ${OUTPUT})
else()
  file(RENAME ${OUTPUT}.tmp ${OUTPUT})
endif()
