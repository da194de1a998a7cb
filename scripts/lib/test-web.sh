# The browser build's tests, a part of scripts/test.sh (sourced by it): the unit tests built for
# WebAssembly and run by node, then the page in Debian's headless chromium driven by
# playwright-core (each test serves the site on 127.0.0.1 itself and closes its browser).
test_web() {
    need_web_packages
    need_packages chromium
    # playwright-core as pinned in package-lock.json; it drives the system's chromium, downloads none.
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
    cmake --preset web >/dev/null
    cmake --build --preset web
    ctest --preset web || failed=1
}
