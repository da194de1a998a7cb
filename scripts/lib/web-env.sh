# The packages and environment of the WebAssembly build. Sourced by the project's scripts after
# packages.sh (needed only for need_web_packages).
WEB_PACKAGES=(emscripten nodejs dpkg-dev googletest cmake pkg-config python3)

# npm comes with Debian's nodejs in a package of its own, with other builds of node inside it.
need_web_packages() {
    need_packages "${WEB_PACKAGES[@]}"
    command -v npm >/dev/null || need_packages npm
}

# Debian's emscripten 3.1.6: the default python3 may be a slow wrapper; its linker needs Debian's
# acorn from the system's node modules.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs
