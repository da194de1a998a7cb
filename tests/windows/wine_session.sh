#!/usr/bin/env bash
# CTest fixture steps around the tests run under Wine: wine_session.sh PREFIX start|stop.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh" "$1"
case "$2" in
    start) wine_session_start ;;
    stop) wine_session_stop ;;
    *) echo "usage: $0 PREFIX start|stop" >&2; exit 2 ;;
esac
