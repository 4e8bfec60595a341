# Plays the replay REPLAY headless with PROGRAM (through EMULATOR when cross-built) and records it,
# then plays that recording twice: the three runs must end on the same picture, byte for byte,
# with the same end-of-run line, and playing the recording must record it again unchanged.
# With INPUT_MATTERS, a run of the same frames without any input must end on another picture, so
# the replayed input is seen to arrive.
# -DPROGRAM= -DREPLAY= -DOUT=folder [-DARGS=extra;flags] [-DINPUT_MATTERS=ON] [-DEMULATOR=]
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

function(play name replay)
  execute_process(
    COMMAND ${EMULATOR} "${PROGRAM}" --headless ${ARGS} --replay "${replay}" --record "${OUT}/${name}.replay"
            --profile-dir "${OUT}/${name}-profile" --screenshot "${OUT}/${name}.png" --print-state
    RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${name} run of ${replay} failed with status ${status}:\n${err}")
  endif()
  string(REGEX MATCH "state [^\n]*\n?$" state "${out}")
  if(NOT state)
    message(FATAL_ERROR "the ${name} run of ${replay} printed no end-of-run line:\n${out}")
  endif()
  file(WRITE "${OUT}/${name}.state" "${state}")
endfunction()

function(expect_same a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${a}" "${OUT}/${b}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${a} and ${b} differ (in ${OUT})")
  endif()
endfunction()

play(source "${REPLAY}")
play(first "${OUT}/source.replay")
play(second "${OUT}/source.replay")
expect_same(source.png first.png)
expect_same(first.png second.png)
expect_same(source.state first.state)
expect_same(first.state second.state)
expect_same(source.replay first.replay)

if(INPUT_MATTERS)
  file(STRINGS "${OUT}/source.replay" head REGEX "^(gearfall-replay|seed|window|end) ")
  list(JOIN head "\n" head)
  file(WRITE "${OUT}/no-input-source.replay" "${head}\n")
  play(no-input "${OUT}/no-input-source.replay")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/source.png" "${OUT}/no-input.png"
                  RESULT_VARIABLE differ)
  if(NOT differ)
    message(FATAL_ERROR "the run without input ends on the same picture: the replayed input made no difference")
  endif()
endif()
