# quenda_embed(target FUNCTION name FILES file...)
# Compiles data files into a target: a generated source defines
#   std::string_view quenda::<name>(std::string_view file_name)
# answering the text of the file of that name (its name without folders), empty for a name it
# does not know. The source is generated again whenever a file changes, and holds the bytes
# only: no path of the source tree reaches the program.
set(QUENDA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_files.cmake)

function(quenda_embed target)
  cmake_parse_arguments(A "" "FUNCTION" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${A_FUNCTION}_embedded.cpp)
  set(files "")
  foreach(f ${A_FILES})
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  string(REPLACE ";" "|" file_list "${files}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${out} -DFUNCTION=${A_FUNCTION} "-DFILES=${file_list}"
            -P ${QUENDA_EMBED_SCRIPT}
    DEPENDS ${files} ${QUENDA_EMBED_SCRIPT}
    COMMENT "Embedding ${A_FILES}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  # A generated file of its own: kept out of the unity batches, which would rebuild with it.
  set_source_files_properties(${out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()
