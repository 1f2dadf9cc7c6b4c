# tavimo_gzip(TARGET SOURCE NAME): builds NAME.gz in the current binary folder
# from SOURCE, as part of all, and sets <TARGET>_FILE to its path.
# gzip -9n as Debian policy asks: without the name and time stamp the same
# text always gives the same bytes.

find_program(GZIP_EXECUTABLE gzip REQUIRED)

function(tavimo_gzip target source name)
    set(plain ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(
        OUTPUT ${plain}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
        COMMAND ${GZIP_EXECUTABLE} -9nf ${plain}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${plain}.gz)
    set(${target}_FILE ${plain}.gz PARENT_SCOPE)
endfunction()
