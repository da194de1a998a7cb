#!/usr/bin/env bash
# Debian's piuparts on the .deb, in a clean Debian 12 chroot from the per-user cache
# (scripts/lib/debian-chroot.sh), with the mirror this machine's apt uses:
#     scripts/piuparts.sh NEW.deb [PREVIOUS.deb]
# It installs the package with its dependencies, removes and purges it, and fails on any
# maintainer script's error or any file left behind or changed outside the package. With
# PREVIOUS.deb, an older version of the package, it also installs that one through apt (from a
# local repository mounted into the chroot), upgrades it to NEW.deb and purges. Needs root;
# piuparts's log is kept beside NEW.deb as piuparts.log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/debian-chroot.sh"

NEW="$(realpath "$1")"
PREVIOUS="${2:+$(realpath "$2")}"
PIUPARTS_SECONDS=900
LOG="$(dirname "$NEW")/piuparts.log"

refused="$(chroots_impossible)"
[ -z "$refused" ] || { echo "scripts/piuparts.sh: $refused" >&2; exit 1; }
need_packages piuparts dpkg-dev
base="$(chroot_tarball tar.gz)"
mirror="$(debian_mirror)"
options=(-d "$CHROOT_SUITE" -b "$base" -m "$mirror")

repository=""
trap '[ -z "$repository" ] || rm -rf "$repository"' EXIT
if [ -n "$PREVIOUS" ]; then
    [ "$(dpkg-deb -f "$PREVIOUS" Package)" = "$(dpkg-deb -f "$NEW" Package)" ] ||
        { echo "scripts/piuparts.sh: $PREVIOUS is another package than $NEW" >&2; exit 1; }
    dpkg --compare-versions "$(dpkg-deb -f "$PREVIOUS" Version)" lt "$(dpkg-deb -f "$NEW" Version)" ||
        { echo "scripts/piuparts.sh: $PREVIOUS is not older than $NEW" >&2; exit 1; }
    repository="$(mktemp -d)"
    cp "$PREVIOUS" "$repository/"
    (cd "$repository" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
    options+=(--bindmount "$repository" --extra-repo "deb [trusted=yes] file://$repository ./")
fi

status=0
timeout "$PIUPARTS_SECONDS" piuparts "${options[@]}" "$NEW" >"$LOG" 2>&1 || status=$?
grep -E '^[0-9m.s]+ (INFO: PASS|ERROR|FAIL)' "$LOG" | sed -E 's/^[0-9m.s]+ //' || true
if [ "$status" -ne 0 ]; then
    echo "piuparts failed (status $status); the end of its log, $LOG:"
    tail -n 30 "$LOG"
    exit 1
fi
if [ -n "$PREVIOUS" ] && ! grep -q 'INFO: PASS: Installation, upgrade and purging tests' "$LOG"; then
    echo "piuparts did not test the upgrade from $(dpkg-deb -f "$PREVIOUS" Version); see $LOG"
    exit 1
fi
