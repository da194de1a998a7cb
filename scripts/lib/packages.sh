# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by the project's scripts.

# Another installation (unattended upgrades, a second script) may hold dpkg's lock for a while.
APT_LOCK_SECONDS=600

# Runs a command as root: through sudo when the script is not run as root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]} (waiting up to $APT_LOCK_SECONDS s for" \
        "dpkg's lock)"
    local lock=(-o "DPkg::Lock::Timeout=$APT_LOCK_SECONDS")
    as_root apt-get "${lock[@]}" update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# What building the game needs, and what its unit tests add: a source release declares these two
# lists as its build dependencies, and its offline build runs in a chroot of exactly these
# (scripts/build-offline.sh). cpack's .deb asks file which of the program's files are programs
# before dpkg-shlibdeps derives their dependencies.
BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libpng-dev file)
UNIT_TEST_PACKAGES=(libgtest-dev)
# The browser build: emscripten, node for the wasm tests and the browser tests' driver; ImageMagick
# makes the still of the street the page shows while the game loads, zip packs the site.
WEB_PACKAGES=(emscripten nodejs cmake pkg-config imagemagick zip)
# The Windows build: the posix-threads mingw-w64 compilers; ImageMagick makes the icon, zip packs
# the zip.
WINDOWS_PACKAGES=(build-essential cmake g++-mingw-w64-x86-64-posix mingw-w64-tools imagemagick zip)

# npm comes with Debian's nodejs in a package of its own, with other builds of node inside it.
need_npm() {
    need_packages nodejs
    command -v npm >/dev/null || need_packages npm
}

need_web_packages() {
    need_packages "${WEB_PACKAGES[@]}"
    need_npm
}

# The JavaScript formatter: prettier as pinned in tests/web's lock file, beside the browser
# tests' drivers; its settings are the tree's .prettierrc.json.
need_js_formatter() {
    need_npm
    (cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/web" && npm ci --no-audit --no-fund --silent)
}

# Chromium and the browser tests' driver: playwright-core as pinned in tests/web's lock file,
# which drives the system's chromium and downloads none.
need_browser_driver() {
    need_web_packages
    # unzip: the tests play the site unpacked from its zip, as a host has it.
    need_packages chromium unzip
    (cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/web" && npm ci --no-audit --no-fund --silent)
}

# The other engines the page is tested in, driven by the clients pinned in tests/web's lock file:
# Firefox (Gecko) over WebDriver BiDi, which needs no driver of its own, and WebKitGTK's
# MiniBrowser through WebKitWebDriver, which opens it on an X display.
need_every_engine() {
    need_browser_driver
    need_packages firefox-esr webkit2gtk-driver
}
