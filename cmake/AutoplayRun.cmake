# `gearfall --headless --autoplay` from a new profile: two runs with the same seed print the same
# end-of-run line, it shows at least MIN_WAVE waves reached, and the first run's recording, played
# without the autoplay, ends on that line too (the autoplay acted only through the input).
# -DPROGRAM= -DOUT=folder -DFRAMES= -DSEED= -DMIN_WAVE= [-DEMULATOR=]
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

function(run name)
  execute_process(
    COMMAND ${EMULATOR} "${PROGRAM}" --headless --frames ${FRAMES} --draw-every 1000000 --print-state
            --profile-dir "${OUT}/${name}-profile" ${ARGN}
    RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed with status ${status}:\n${err}")
  endif()
  string(REGEX MATCH "state [^\n]*" state "${out}")
  if(NOT state)
    message(FATAL_ERROR "the ${name} run printed no end-of-run line:\n${out}")
  endif()
  set(${name}_state "${state}" PARENT_SCOPE)
endfunction()

run(first --autoplay --seed ${SEED} --record "${OUT}/first.replay")
run(second --autoplay --seed ${SEED})
run(replayed --replay "${OUT}/first.replay")
message(STATUS "${first_state}")

if(NOT first_state STREQUAL second_state)
  message(FATAL_ERROR "two runs with seed ${SEED} ended apart:\n  ${first_state}\n  ${second_state}")
endif()
if(NOT first_state STREQUAL replayed_state)
  message(FATAL_ERROR "the recording of the run ended elsewhere:\n  ${first_state}\n  ${replayed_state}")
endif()
string(REGEX MATCH " wave=([0-9]+) " wave "${first_state}")
if(NOT wave OR CMAKE_MATCH_1 LESS MIN_WAVE)
  message(FATAL_ERROR "the autoplay reached wave ${CMAKE_MATCH_1}, not ${MIN_WAVE}: ${first_state}")
endif()
