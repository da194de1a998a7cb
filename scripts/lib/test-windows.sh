# The Windows build's tests, a part of scripts/test.sh (sourced by it): builds the .exe, the zip
# and the unit tests with mingw-w64 (see scripts/windows.sh), checks the .exe's imports, runs the
# unit tests under Wine and then the end-to-end tests under Wine in the script's Xvfb. The Wine
# session is started and stopped by CTest's fixtures.
test_windows() {
    need_packages "${WINDOWS_PACKAGES[@]}" wine wine64 xdotool libx11-dev
    cmake --preset windows >/dev/null
    cmake --build --preset windows
    # The close-request test sends the X11 request a window manager's close button sends, the
    # end-to-end tests look at the window with tests/tools/look, and the test of its sizes
    # judges pictures of it with tests/tools/judge_scene: all built for this machine.
    local tools=build/windows/host-tools
    mkdir -p "$tools"
    cc -O1 -Wall -Wextra -Werror tests/tools/send_close.c -lX11 -o "$tools/send_close"
    cc -O1 -Wall -Wextra -Werror tests/tools/look.c -lX11 -o "$tools/look"
    c++ -std=c++20 -O1 -Wall -Wextra -Werror -I. tests/tools/judge_scene.cpp \
        tests/tools/scene_judge.cpp tests/tools/ppm_file.cpp -o "$tools/judge_scene"
    need_display
    ctest --preset windows -L unit || failed=1
    # One game at a time: the end-to-end tests type into the window that has the focus.
    ctest --preset windows -L e2e -j1 || failed=1
}
