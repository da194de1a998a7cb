# The integer that a header of the game gives a name, read as the build reads it
# (cmake/cpp_constant.cmake), so that a script takes the game's own value:
#     width="$(cpp_constant scene/scene.h WIDTH)"
# Sourced by the scripts that need one; a header that no longer says it fails the call.
CPP_CONSTANT_SCRIPT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/cpp_constant.cmake"

cpp_constant() {
    cmake -DHEADER="$1" -DNAME="$2" -P "$CPP_CONSTANT_SCRIPT"
}
