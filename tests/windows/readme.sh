#!/usr/bin/env bash
# The readme in the Windows zip (readme.sh ZIP) shows German umlauts and ß in every Notepad:
# UTF-8 with a byte order mark, Windows line ends, and the words spelt as German spells them.
set -euo pipefail
ZIP="$1"
BOM=efbbbf
WORDS=(Häuser gedrückt Straße Schließfeld)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$ZIP")
readme="$work/Schlittenpost/README.txt"
status=0
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' \n')" = "$BOM" ] ||
    { echo "FAIL: README.txt does not start with UTF-8's byte order mark"; status=1; }
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || { echo "FAIL: README.txt is not UTF-8"; status=1; }
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] ||
    { echo "FAIL: not every line of README.txt ends with CR LF"; status=1; }
for word in "${WORDS[@]}"; do
    grep -q "$word" "$readme" || { echo "FAIL: README.txt does not write \"$word\""; status=1; }
done
[ "$status" -eq 0 ] && echo "PASS: README.txt in UTF-8 with a byte order mark: ${WORDS[*]}"
exit "$status"
