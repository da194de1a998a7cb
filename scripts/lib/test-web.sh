# The browser build's tests, a part of scripts/test.sh (sourced by it): the unit tests built for
# WebAssembly and run by node, then the page in Debian's headless chromium driven by
# playwright-core, and its main paths in firefox-esr and WebKitGTK's MiniBrowser too (each test
# serves the site on 127.0.0.1 itself and closes its browser).
test_web() {
    need_every_engine
    # WebKit's MiniBrowser opens a window, on the script's Xvfb.
    need_display
    cmake --preset web >/dev/null
    cmake --build --preset web
    ctest --preset web || failed=1
}
