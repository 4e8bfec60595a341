# Runs PROGRAM (through EMULATOR when cross-built) headless once for each draw interval in EVERY
# (default: 1 and 30; an interval may repeat, to show that a run repeats itself), each from an
# empty profile in OUTPUT/NAME, and fails unless all print the same end-of-run line and save the
# same picture of the last frame: the game's logic must not depend on drawing, nor on how long a
# drawn frame takes.
# -DPROGRAM= -DFRAMES= -DOUTPUT= [-DEMULATOR=] [-DNAME=draw-every] [-DEVERY=1;30] [-DARGS=extra;flags]
if(NOT NAME)
  set(NAME draw-every)
endif()
if(NOT EVERY)
  set(EVERY 1 30)
endif()
set(runs "")
set(index 0)
foreach(every IN LISTS EVERY)
  math(EXPR index "${index} + 1")
  set(run "${NAME}-${index}-every-${every}")
  set(profile "${OUTPUT}/${run}-profile")
  set(shot "${OUTPUT}/${run}.png")
  file(REMOVE_RECURSE "${profile}")
  file(REMOVE "${shot}")
  execute_process(
    COMMAND ${EMULATOR} "${PROGRAM}" --headless --frames ${FRAMES} --seed 7 --window 1024x600 --mute
            --profile-dir "${profile}" --screenshot "${shot}" --draw-every ${every} --print-state ${ARGS}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run}: exit status ${status}\n${err}")
  endif()
  string(STRIP "${out}" out)
  string(REGEX MATCH "[^\n]*$" last "${out}")
  if(NOT last MATCHES "^state frame=${FRAMES} ")
    message(FATAL_ERROR "${run}: the last line is not the end-of-run line: '${last}'")
  endif()
  message(STATUS "${run}: ${last}")
  if(NOT runs)
    set(first "${run}")
    set(firstLine "${last}")
  elseif(NOT last STREQUAL firstLine)
    message(FATAL_ERROR "the end states differ:\n  ${first}: ${firstLine}\n  ${run}: ${last}")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/${first}.png" "${shot}"
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "the last frames differ: ${OUTPUT}/${first}.png and ${shot}")
    endif()
  endif()
  list(APPEND runs "${run}")
endforeach()
