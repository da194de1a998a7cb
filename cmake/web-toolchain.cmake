# Builds Schlittenpost for the browser with Debian's emscripten, against SDL2, libpng, zlib and
# GoogleTest compiled for WebAssembly from Debian's sources into deps/ of the build folder
# (scripts/lib/web-deps.sh; run from here when that cache is missing, so a plain
# `cmake --preset web` works too).

set(SCHLITTENPOST_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH
    "Where SDL2, libpng, zlib and GoogleTest for WebAssembly are built and kept")
set(WEB_DEPS_PREFIX "${SCHLITTENPOST_WEB_DEPS}/prefix")
# CMake's trial builds read this file again in folders of their own: they get the same cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SCHLITTENPOST_WEB_DEPS)

# Debian's emscripten 3.1.6: the default python3 may be a slow wrapper; its linker needs Debian's
# acorn from the system's node modules.
set(ENV{EMSDK_PYTHON} /usr/bin/python3)
set(ENV{NODE_PATH} /usr/share/nodejs)

if(NOT EXISTS "${WEB_DEPS_PREFIX}/complete")
    execute_process(
        COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/web-deps.sh"
                "${SCHLITTENPOST_WEB_DEPS}"
        RESULT_VARIABLE WEB_DEPS_RESULT)
    if(NOT WEB_DEPS_RESULT EQUAL 0)
        message(FATAL_ERROR "Building the WebAssembly dependencies failed")
    endif()
endif()

# node runs the wasm tests; emscripten 3.1.6 output fails under node's own fetch.
find_program(NODE_EXECUTABLE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${NODE_EXECUTABLE};--no-experimental-fetch"
    CACHE STRING "Runs the wasm programs" FORCE)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH "${WEB_DEPS_PREFIX}")
# pkg-config sees only the libraries built for wasm, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${WEB_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The game ends a game over by throwing through its own loops.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# The same environment for every compile and link of the build, wherever it is started from.
set(WEB_TOOL_ENV env EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs)
foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${WEB_TOOL_ENV})
    set(CMAKE_${lang}_LINKER_LAUNCHER ${WEB_TOOL_ENV})
endforeach()
