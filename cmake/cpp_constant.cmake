# cpp_constant(VARIABLE HEADER NAME): VARIABLE is the integer that HEADER (a path from the source
# folder) gives NAME, written there as `NAME = 123;` (a member's default or a constexpr), so that
# the files of another language take the game's own value. A header that no longer says it stops
# the configure (or the script); in a configure, a change of the header configures again.
set(CPP_CONSTANT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
function(cpp_constant variable header name)
    set(path ${CPP_CONSTANT_SOURCE_DIR}/${header})
    file(READ ${path} text)
    if(NOT text MATCHES "[ \t]${name} = (-?[0-9]+);")
        message(FATAL_ERROR "${header} gives ${name} no integer (`${name} = 123;`)")
    endif()
    set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
    if(NOT CMAKE_SCRIPT_MODE_FILE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    endif()
endfunction()

# Run as a script, it prints the value, for the shell's scripts (scripts/lib/cpp_constant.sh):
#   cmake -DHEADER=scene/scene.h -DNAME=WIDTH -P cmake/cpp_constant.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cpp_constant(value ${HEADER} ${NAME})
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${value})
endif()
