#!/usr/bin/env bash
# Lists the DLLs the .exe imports (OBJDUMP EXE) and fails on any that Windows does not ship:
# SDL2, libpng, zlib and the C++ runtime must all be linked in.
set -euo pipefail
OBJDUMP="$1"
EXE="$2"
SYSTEM_DLLS=(advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version
    winmm)

imports="$("$OBJDUMP" -p "$EXE" | sed -n 's/^\s*DLL Name: //p')"
[ -n "$imports" ] || { echo "FAIL: no imports found in $EXE"; exit 1; }
echo "imports: $(tr '\n' ' ' <<<"$imports")"
status=0
while read -r dll; do
    name="$(tr '[:upper:]' '[:lower:]' <<<"${dll%.*}")"
    if ! printf '%s\n' "${SYSTEM_DLLS[@]}" | grep -qx "$name"; then
        echo "FAIL: $EXE imports $dll, which Windows does not ship"
        status=1
    fi
done <<<"$imports"
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
