#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest (the cross-compiling emulator): wine_run.sh PREFIX
# PROGRAM [ARGS...]. Starts the Wine session detached when none is running (a program run by
# hand, outside CTest's fixture), then hands the program's output and status through.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh" "$1"
shift
wine_session_start
exec wine "$@"
