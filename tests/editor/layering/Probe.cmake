# Configures and builds the probe with one include line; EXPECT is "fails" or
# "builds". A probe that fails must fail by the rule, not by a missing header.
set(build ${WORK}/${NAME})
file(REMOVE_RECURSE ${build})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${VELKIN_SOURCE}/tests/editor/layering -B ${build}
          -DVELKIN_SOURCE=${VELKIN_SOURCE} "-DPROBE_LINE=${LINE}"
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the probe did not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "builds")
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "`${LINE}` should build:\n${out}")
  endif()
elseif(built EQUAL 0)
  message(FATAL_ERROR "`${LINE}` built, but the rule should refuse it")
elseif(NOT out MATCHES "may not include player/ or model/")
  message(FATAL_ERROR "`${LINE}` failed, but not by the rule:\n${out}")
endif()
