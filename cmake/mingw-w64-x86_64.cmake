# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers. The posix-threads flavour:
# the win32 one has no std::mutex or std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(PKG_CONFIG_EXECUTABLE ${MINGW_TRIPLET}-pkg-config)

# SDL2, libpng and zlib cross-built as static libraries by scripts/lib/windows-deps.sh. A prefix
# path alone finds nothing once the root path is confined, so the prefix joins the root path.
get_filename_component(_schlittenpost_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(SCHLITTENPOST_WINDOWS_DEPS "${_schlittenpost_root}/build/windows/deps/prefix"
    CACHE PATH "Prefix of the cross-built static SDL2, libpng and zlib")
set(CMAKE_FIND_ROOT_PATH "${SCHLITTENPOST_WINDOWS_DEPS}" /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives first, so nothing reaches for a DLL.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .lib .dll.a)

# The cross pkg-config wrapper looks only into the deps prefix.
set(ENV{PKG_CONFIG_LIBDIR} "${SCHLITTENPOST_WINDOWS_DEPS}/lib/pkgconfig")
