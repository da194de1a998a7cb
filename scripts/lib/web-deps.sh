# The browser's part of scripts/deps.sh (sourced by it): Debian's emscripten, and SDL2 compiled
# from its source list. Emscripten's ports would download their sources from the internet;
# Debian's emscripten has none of them. The emscripten environment comes from the web toolchain
# file, which runs scripts/deps.sh.
DEPS_PACKAGES=(emscripten)
DEPS_COMPILER_PACKAGE=emscripten
DEPS_RECIPE_FILES=()
DEPS_CC=(emcc -O2 -DNDEBUG)
# The game ends a game over by throwing through its own loops, GoogleTest's code included.
DEPS_CXX=(em++ -O2 -DNDEBUG -fexceptions)
DEPS_AR=emar

# SDL's own CMake configure takes minutes under emcc; its source list for the browser is short:
# the portable core plus the drivers its SDL_config_emscripten.h turns on.
SDL_FOLDERS=(. atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten joystick/virtual
    libm loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer
    timer/unix video video/emscripten video/yuv2rgb)

build_sdl2() {
    local src="$1" prefix="$2" work="$3"
    local sources=()
    local folder
    for folder in "${SDL_FOLDERS[@]}"; do
        sources+=("$src/src/$folder"/*.c)
    done
    compile_library "$prefix/lib/libSDL2.a" "$work/sdl2" "${sources[@]}" -- \
        "${DEPS_CC[@]}" -I"$src/include" -I"$src/src" -Wno-everything
    mkdir -p "$prefix/include/SDL2"
    cp "$src"/include/*.h "$prefix/include/SDL2/"
    local version
    version="$(sed -nE 's/^#define SDL_(MAJOR_VERSION|MINOR_VERSION|PATCHLEVEL)[[:space:]]+([0-9]+).*/\2/p' \
        "$src/include/SDL_version.h" | paste -sd.)"
    write_pc "$prefix" sdl2 "$version" "-lSDL2" "" "-I\${includedir}/SDL2"
}
