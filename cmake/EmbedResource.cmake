# r36_embed_resource(<out_cpp> <symbol> <input>) turns a file into a C++ source that
# defines `extern const std::span<const unsigned char> <symbol>` in namespace r36::res.
# The source is regenerated whenever the input file changes.
function(r36_embed_resource out_cpp symbol input)
  add_custom_command(
    OUTPUT ${out_cpp}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${out_cpp} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
    COMMENT "Embedding ${input}"
    VERBATIM)
endfunction()
