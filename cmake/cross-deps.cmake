# How both cross toolchain files find SDL2, libpng, zlib and GoogleTest built for their target:
# scripts/deps.sh builds them once into the per-user cache (or finds them there, built from the
# versions and the recipe of now) and names the folder. Included with CROSS_DEPS_TARGET set to
# web or windows. A build of the libraries themselves passes SCHLITTENPOST_DEPS_PREFIX.
if(NOT DEFINED SCHLITTENPOST_DEPS_PREFIX)
    execute_process(
        COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/deps.sh" ${CROSS_DEPS_TARGET}
        OUTPUT_VARIABLE SCHLITTENPOST_DEPS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE CROSS_DEPS_RESULT)
    if(NOT CROSS_DEPS_RESULT EQUAL 0 OR NOT EXISTS "${SCHLITTENPOST_DEPS_PREFIX}/versions")
        message(FATAL_ERROR "Building the ${CROSS_DEPS_TARGET} dependencies failed")
    endif()
endif()
# CMake's trial builds read the toolchain file again in folders of their own: the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SCHLITTENPOST_DEPS_PREFIX)

# A prefix path alone finds nothing once the root path is confined, so the folder joins the
# root path.
list(APPEND CMAKE_FIND_ROOT_PATH "${SCHLITTENPOST_DEPS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the libraries built for the target, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${SCHLITTENPOST_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
