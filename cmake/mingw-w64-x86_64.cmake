# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers, against SDL2, libpng, zlib
# and GoogleTest built as static libraries for Windows (cmake/cross-deps.cmake). The posix-threads
# flavour: the win32 one has no std::mutex or std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(PKG_CONFIG_EXECUTABLE ${MINGW_TRIPLET}-pkg-config)

set(CROSS_DEPS_TARGET windows)
include(${CMAKE_CURRENT_LIST_DIR}/cross-deps.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
# Static archives first, so nothing reaches for a DLL.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .lib .dll.a)
