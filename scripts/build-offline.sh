#!/usr/bin/env bash
# Builds a source tarball as a distribution's builder would: in a clean Debian 12 chroot that
# holds only the declared build dependencies (BUILD_PACKAGES and UNIT_TEST_PACKAGES of
# scripts/lib/packages.sh), with no network, running the tarball's own
# scripts/build-from-source.sh there (unit tests, the .deb, installs under /usr and /opt/sp, each
# installed game played headless):
#     scripts/build-offline.sh dist/schlittenpost-VERSION.tar.gz OUT
# OUT receives what it made (the .deb, the install trees, the logs). The chroot's base comes from
# the per-user cache (scripts/lib/debian-chroot.sh), made by mmdebstrap the first time. Needs
# root; prints how long each step took.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/debian-chroot.sh"

TARBALL="$(realpath "$1")"
OUT="$(mkdir -p "$2" && cd "$2" && pwd)"
# A packager's build on a loaded 2-core machine: the unit tests' build and the .deb's.
BUILD_SECONDS=1800
# Where the tarball is unpacked inside the chroot, and where the build puts what it made.
INSIDE=/build
INSIDE_OUT=/build/out

refused="$(chroots_impossible)"
[ -z "$refused" ] || { echo "scripts/build-offline.sh: $refused" >&2; exit 1; }

timed() {
    local what="$1" started=$SECONDS status=0
    shift
    "$@" || status=$?
    echo "[$what: $((SECONDS - started)) s]"
    return "$status"
}

# Removes the tree unless something is still mounted inside it (the namespaces took their
# mounts along; a mount left would take the host's files with it).
remove_tree() {
    if findmnt -rn -o TARGET | grep -q "^$tree/"; then
        echo "scripts/build-offline.sh: $tree is kept: something is mounted inside" >&2
    else
        rm -rf "$tree"
    fi
}

make_tree() {
    base="$(chroot_tarball tar "${BUILD_PACKAGES[@]}" "${UNIT_TEST_PACKAGES[@]}")"
    tar -C "$tree" -xf "$base"
    mkdir -p "$tree$INSIDE"
    tar -C "$tree$INSIDE" -xzf "$TARBALL"
    echo "chroot: $(du -sh --apparent-size "$tree" | cut -f 1) from $(du -h "$base" | cut -f 1)" \
        "$base"
}

# In namespaces of their own for the network (nothing but a loopback that is down), the mounts
# (/proc and /dev for the chroot vanish with them) and the processes; the environment emptied.
build_inside() {
    local folder
    folder="$(tar -tzf "$TARBALL" | awk 'NR == 1')"
    timeout "$BUILD_SECONDS" unshare --net --mount --pid --fork --mount-proc="$tree/proc" \
        bash -c 'mount --rbind /dev "$1/dev" && exec chroot "$@"' _ "$tree" \
        env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
        bash -c 'links="$(awk "NR > 2 { printf \"%s \", \$1 }" /proc/net/dev)" &&
            echo "network inside: $links" &&
            { [ "$links" = "lo: " ] || { echo "FAIL: the network is not cut off"; exit 1; }; } &&
            exec bash "$1/scripts/build-from-source.sh" "$2"' _ "$INSIDE/${folder%/}" "$INSIDE_OUT"
}

tree="$(mktemp -d "${TMPDIR:-/var/tmp}/schlittenpost-chroot.XXXXXX")"
trap remove_tree EXIT
timed "the chroot's tree" make_tree
status=0
timed "the build inside, offline" build_inside || status=$?
cp -a "$tree$INSIDE_OUT/." "$OUT/" 2>/dev/null || true
exit "$status"
