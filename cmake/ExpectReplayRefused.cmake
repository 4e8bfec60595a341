# Runs PROGRAM (through EMULATOR when cross-built) headless on broken replays: each must be refused
# before the run starts, with exit status 2 and a message naming the file and the line.
# -DPROGRAM= -DOUT=folder [-DEMULATOR=]
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(head "gearfall-replay 1\nseed 7\nwindow 320x200\n")
file(WRITE "${OUT}/cut.replay" "${head}10 touch-began 0 5 5\n12 touch-mo")
file(WRITE "${OUT}/unordered.replay" "${head}10 touch-began 0 5 5\n4 touch-ended 0 5 5\nend 20\n")

function(expect_refused replay complaint)
  execute_process(
    COMMAND ${EMULATOR} "${PROGRAM}" --headless --frames 5 --replay "${replay}" --screenshot "${OUT}/shot.png"
    RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "${replay}: expected exit status 2, got ${status}:\n${err}")
  endif()
  string(FIND "${err}" "${complaint}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${replay}: expected '${complaint}' on standard error, got:\n${err}")
  endif()
  if(EXISTS "${OUT}/shot.png")
    message(FATAL_ERROR "${replay}: the run went ahead")
  endif()
endfunction()

expect_refused("${OUT}/cut.replay" "gearfall: ${OUT}/cut.replay line 5: the line stops before its newline")
expect_refused("${OUT}/unordered.replay" "gearfall: ${OUT}/unordered.replay line 5: frame 4 comes after frame 10")
expect_refused("${OUT}/missing.replay" "gearfall: ${OUT}/missing.replay: cannot read it")
