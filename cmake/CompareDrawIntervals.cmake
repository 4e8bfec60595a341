# Runs PROGRAM (through EMULATOR when cross-built) headless twice, drawing every frame and one frame
# in 30, each from an empty profile in OUTPUT, and fails unless both print the same end-of-run line
# and save the same picture of the last frame: the game's logic must not depend on drawing.
set(lines "")
foreach(every 1 30)
  set(profile "${OUTPUT}/draw-every-${every}-profile")
  set(shot "${OUTPUT}/draw-every-${every}.png")
  file(REMOVE_RECURSE "${profile}")
  file(REMOVE "${shot}")
  execute_process(
    COMMAND ${EMULATOR} "${PROGRAM}" --headless --frames ${FRAMES} --seed 7 --window 1024x600 --mute
            --profile-dir "${profile}" --screenshot "${shot}" --draw-every ${every} --print-state
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "--draw-every ${every}: exit status ${status}\n${err}")
  endif()
  string(STRIP "${out}" out)
  string(REGEX MATCH "[^\n]*$" last "${out}")
  if(NOT last MATCHES "^state frame=${FRAMES} ")
    message(FATAL_ERROR "--draw-every ${every}: the last line is not the end-of-run line: '${last}'")
  endif()
  message(STATUS "--draw-every ${every}: ${last}")
  list(APPEND lines "${last}")
endforeach()
list(GET lines 0 every1)
list(GET lines 1 every30)
if(NOT every1 STREQUAL every30)
  message(FATAL_ERROR "the end states differ:\n  ${every1}\n  ${every30}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/draw-every-1.png" "${OUTPUT}/draw-every-30.png"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the last frames differ: ${OUTPUT}/draw-every-1.png and ${OUTPUT}/draw-every-30.png")
endif()
