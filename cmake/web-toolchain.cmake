# Builds Schlittenpost for the browser with Debian's emscripten, against SDL2, libpng, zlib and
# GoogleTest compiled for WebAssembly from Debian's sources (cmake/cross-deps.cmake).

# Debian's emscripten 3.1.6: the default python3 may be a slow wrapper; its linker needs Debian's
# acorn from the system's node modules. Set here for everything that runs emcc: the dependencies'
# build started below and, through the launchers, every compile and link of the game.
set(EMSCRIPTEN_ENV EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs)
foreach(setting IN LISTS EMSCRIPTEN_ENV)
    string(REPLACE "=" ";" setting "${setting}")
    list(GET setting 0 name)
    list(GET setting 1 value)
    set(ENV{${name}} "${value}")
endforeach()
foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER env ${EMSCRIPTEN_ENV})
    set(CMAKE_${lang}_LINKER_LAUNCHER env ${EMSCRIPTEN_ENV})
endforeach()

# node runs the wasm tests; emscripten 3.1.6 output fails under node's own fetch.
find_program(NODE_EXECUTABLE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${NODE_EXECUTABLE};--no-experimental-fetch"
    CACHE STRING "Runs the wasm programs" FORCE)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(CROSS_DEPS_TARGET web)
include(${CMAKE_CURRENT_LIST_DIR}/cross-deps.cmake)

# The game ends a game over by throwing through its own loops.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
