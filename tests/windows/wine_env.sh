# Wine for the tests, kept inside the Windows build folder and quiet. Sourced with the prefix
# folder as $1 (build/windows/wine); nothing is written to the home folder.
export WINEPREFIX="$1"
export WINEDEBUG=-all
# No .NET or Gecko installer dialogs, no menu entries for the programs run.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# Wine's own start-up work takes longer than its default patience on a busy machine.
export WINE_SESSION_TIMEOUT=180

# Starts the persistent wineserver and boots the prefix (made on first use), detached: Wine's
# background processes would otherwise inherit the caller's output and keep a pipe open. A
# wineserver already serving the prefix refuses to start a second one, and then nothing is done.
wine_session_start() {
    mkdir -p "$WINEPREFIX"
    setsid wineserver -p </dev/null >/dev/null 2>&1 || return 0
    setsid timeout "$WINE_SESSION_TIMEOUT" wine wineboot </dev/null >/dev/null 2>&1
}

wine_session_stop() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
}
