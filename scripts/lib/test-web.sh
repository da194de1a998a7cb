# The browser build's tests, a part of scripts/test.sh (sourced by it): the unit tests built for
# WebAssembly and run by node, then the page in Debian's headless chromium driven by
# playwright-core (each test serves the site on 127.0.0.1 itself and closes its browser).
test_web() {
    need_browser_driver
    cmake --preset web >/dev/null
    cmake --build --preset web
    ctest --preset web || failed=1
}
