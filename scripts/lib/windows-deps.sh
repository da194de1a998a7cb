# The Windows part of scripts/deps.sh (sourced by it): Debian's mingw-w64 compilers in their
# posix-threads flavour, as in cmake/mingw-w64-x86_64.cmake, and SDL2 built by its own CMake
# build, which knows Windows' video drivers and writes the package files cmake/windows.cmake
# finds it by.
DEPS_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools cmake)
DEPS_COMPILER_PACKAGE=g++-mingw-w64-x86-64-posix
DEPS_RECIPE_FILES=("$root/cmake/mingw-w64-x86_64.cmake")
DEPS_CC=(x86_64-w64-mingw32-gcc-posix -O2 -DNDEBUG)
DEPS_CXX=(x86_64-w64-mingw32-g++-posix -O2 -DNDEBUG)
DEPS_AR=x86_64-w64-mingw32-ar

# SDL's parts the game does not use; left out they cost neither build time nor size. Game pads
# need the joystick drivers (XInput, DirectInput, and HIDAPI for PlayStation and Switch pads).
SDL_UNUSED=(AUDIO HAPTIC SENSOR POWER VULKAN)

build_sdl2() {
    local src="$1" prefix="$2" work="$3"
    local flags=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF)
    local part
    for part in "${SDL_UNUSED[@]}"; do flags+=("-DSDL_$part=OFF"); done
    cmake -S "$src" -B "$work/sdl2" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
        -DSCHLITTENPOST_DEPS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release "${flags[@]}" >/dev/null
    cmake --build "$work/sdl2" -j"$DEPS_JOBS" >/dev/null
    cmake --install "$work/sdl2" >/dev/null
}
