# cmake -DGAMES=a;b -P no_ppoll.cmake: fails when any of the executables names ppoll among its
# symbols, or has no symbols to tell (stripped).
foreach(game IN LISTS GAMES)
  execute_process(COMMAND nm -A ${game} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed OR NOT symbols MATCHES " main\n")
    message(FATAL_ERROR "${game}: no symbols to look through")
  endif()
  if(symbols MATCHES "ppoll")
    string(REGEX MATCHALL "[^\n]*ppoll[^\n]*" lines "${symbols}")
    message(FATAL_ERROR "${game} references ppoll:\n${lines}")
  endif()
  message(STATUS "${game}: no ppoll")
endforeach()
