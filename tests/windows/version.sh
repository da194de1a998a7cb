#!/usr/bin/env bash
# The version reaches the player: the packed .exe's version resource (what Explorer shows in its
# properties) and the zip's README.txt name the version in VERSION, and the .exe's header time
# is the build's epoch, so that two builds of one commit give the same bytes.
#     version.sh WINDRES OBJDUMP EXE ZIP VERSION EPOCH
set -euo pipefail
WINDRES="$1" OBJDUMP="$2" EXE="$3" ZIP="$4" VERSION="$5" EPOCH="$6"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# windres writes the resources it reads from the .exe back as a resource script.
"$WINDRES" -i "$EXE" -O rc >"$work/resources.rc"
IFS=. read -r major minor patch <<<"$VERSION"
numbers="$major, $minor, $patch, 0"
for field in FILEVERSION PRODUCTVERSION; do
    grep -Eq "^ *$field $numbers\$" "$work/resources.rc" ||
        fail "the .exe's $field is not $numbers: $(grep -E "^ *$field" "$work/resources.rc" || true)"
done
for value in FileVersion ProductVersion; do
    grep -Fq "VALUE \"$value\", \"$VERSION\"" "$work/resources.rc" ||
        fail "the .exe's $value is not \"$VERSION\""
done

stamped="$(TZ=UTC "$OBJDUMP" -p "$EXE" | sed -n 's/^Time\/Date[[:space:]]*//p')"
expected="$(TZ=UTC LC_ALL=C date -u -d "@$EPOCH" '+%a %b %e %H:%M:%S %Y')"
[ "$stamped" = "$expected" ] || fail "the .exe's header time is $stamped, not the epoch $expected"

(cd "$work" && cmake -E tar xf "$ZIP")
grep -Fq "Version $VERSION " "$work/Schlittenpost/README.txt" ||
    fail "README.txt does not say \"Version $VERSION\""

[ "$status" -eq 0 ] && echo "PASS: version $VERSION in the .exe's resource and README.txt," \
    "header time $stamped"
exit "$status"
