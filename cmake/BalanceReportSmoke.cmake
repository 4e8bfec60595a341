# tools/balance-report on two seeds of two strategies, a short game each: the page is written with
# its four plots and a row of waves for each strategy. Without matplotlib it says so (ctest counts
# that as skipped).
# -DTOOL= -DPROGRAM= -DOUT=folder
file(REMOVE_RECURSE "${OUT}")
execute_process(
  COMMAND /usr/bin/python3 "${TOOL}" --program "${PROGRAM}" --out "${OUT}" --seeds 2 --frames 3000
          --strategies balanced,base --jobs 2
  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(status EQUAL 77)
  message(FATAL_ERROR "matplotlib is missing: skipped")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "balance-report failed with status ${status}:\n${err}")
endif()
file(READ "${OUT}/index.html" page)
foreach(plot waves money base damage)
  if(NOT EXISTS "${OUT}/${plot}.png" OR NOT page MATCHES "src=\"${plot}.png\"")
    message(FATAL_ERROR "the page lacks its ${plot} plot")
  endif()
  file(SIZE "${OUT}/${plot}.png" size)
  if(size LESS 2000)
    message(FATAL_ERROR "the ${plot} plot is nearly empty (${size} bytes)")
  endif()
endforeach()
foreach(strategy balanced base)
  if(NOT page MATCHES "<tr><td>${strategy}</td><td>2</td>")
    message(FATAL_ERROR "no row of two runs for ${strategy} in ${OUT}/index.html")
  endif()
  foreach(seed 1 2)
    file(STRINGS "${OUT}/runs/${strategy}-${seed}.tsv" waves REGEX "\twave\t")
    if(NOT waves)
      message(FATAL_ERROR "the ${strategy} run of seed ${seed} wrote no wave")
    endif()
  endforeach()
endforeach()
