# A shipped brain is exactly what its authoring program writes, byte for byte, so that the program
# and the file cannot drift apart (tests and traces rely on the file's node ids).
# cmake -DPROGRAM=path/to/author_soldier -DSHIPPED=content/brains/soldier.json -DWORK=scratch/folder -P authored_brain.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${SHIPPED}" NAME)
get_filename_component(program "${PROGRAM}" NAME)
set(written "${WORK}/${name}")
execute_process(COMMAND "${PROGRAM}" "${written}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${program} exited ${rc}\n${out}\n${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${written}" "${SHIPPED}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  execute_process(COMMAND diff "${SHIPPED}" "${written}" OUTPUT_VARIABLE difference)
  string(SUBSTRING "${difference}" 0 3000 difference)
  message(FATAL_ERROR "${SHIPPED} is not what ${program} writes (change the program, then run "
                      "`${program} ${SHIPPED}`; the file is never edited by hand):\n${difference}")
endif()
file(REMOVE_RECURSE "${WORK}")
