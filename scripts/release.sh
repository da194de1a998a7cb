#!/usr/bin/env bash
# Makes the release of the version in VERSION from the commit checked out, into dist/:
#     scripts/release.sh
#   schlittenpost-VERSION.tar.gz         the source: the commit's files under schlittenpost-VERSION/
#   schlittenpost_VERSION_amd64.deb      the Debian package
#   schlittenpost-VERSION-windows.zip    the game for 64-bit Windows
#   schlittenpost-VERSION-web.zip        the web page, for any static host
#   schlittenpost-VERSION-notes.md       the release notes: the version's section of CHANGELOG.md
#   SHA256SUMS                           the checksums of the files above
# It refuses a tree with changes not committed and a version without its section in
# CHANGELOG.md. Each artifact is built afresh in a build folder of its own (build/release-*/)
# with the commit's time as SOURCE_DATE_EPOCH, so two runs on one commit, in any folders, give
# the same bytes (scripts/test.sh release checks it). docs/releasing.md says more.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

# The artifacts, each made by its function release_NAME, in this order; the checksums last.
ARTIFACTS=(source deb windows_zip web_zip notes)
DIST="$root/dist"
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

refuse() {
    echo "scripts/release.sh: no release: $*" >&2
    exit 1
}

refuse_dirty_tree() {
    local changes
    changes="$(git -C "$root" status --porcelain)"
    [ -z "$changes" ] ||
        refuse "the tree has changes that are not committed (a release is made of a commit):
$changes"
}

refuse_version_without_entry() {
    local why
    why="$("$root/scripts/changelog.sh" date "$VERSION" 2>&1 >/dev/null)" || refuse "$why"
}

# Configures PRESET in a build folder emptied first and builds its build preset's target.
build_afresh() {
    local preset="$1"
    rm -rf "$root/build/$preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS" >/dev/null
}

# git archive gives every entry the commit's time and owner root (0/0), in the tree's sorted
# order, and writes the commit's time into cmake/commit-time; the modes are fixed here rather
# than taken from the user's tar.umask, and gzip -n leaves out the name and time.
release_source() {
    git -C "$root" -c tar.umask=0022 archive --format=tar --prefix="schlittenpost-$VERSION/" HEAD |
        gzip -9n >"$DIST/schlittenpost-$VERSION.tar.gz"
}

release_deb() {
    need_packages "${BUILD_PACKAGES[@]}"
    build_afresh release-linux
    cp "$root/build/release-linux/schlittenpost_${VERSION}_amd64.deb" "$DIST/"
}

release_windows_zip() {
    need_packages "${WINDOWS_PACKAGES[@]}"
    build_afresh release-windows
    cp "$root/build/release-windows/schlittenpost-windows.zip" \
        "$DIST/schlittenpost-$VERSION-windows.zip"
}

release_web_zip() {
    need_web_packages
    build_afresh release-web
    cp "$root/build/release-web/schlittenpost-web.zip" "$DIST/schlittenpost-$VERSION-web.zip"
}

release_notes() {
    "$root/scripts/changelog.sh" notes "$VERSION" >"$DIST/schlittenpost-$VERSION-notes.md"
}

# Checksums in the form `sha256sum -c` reads, names sorted bytewise.
write_checksums() {
    local sums
    sums="$(cd "$DIST" && LC_ALL=C ls | xargs sha256sum --)"
    echo "$sums" >"$DIST/SHA256SUMS"
}

cd "$root"
# cpack gives the .deb's own members (debian-binary, control.tar, data.tar) the umask's modes.
umask 0022
VERSION="$(head -n 1 VERSION)"
refuse_dirty_tree
refuse_version_without_entry
SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)"
export SOURCE_DATE_EPOCH
started=$SECONDS
rm -rf "$DIST"
mkdir -p "$DIST"
for artifact in "${ARTIFACTS[@]}"; do
    echo "release $VERSION: $artifact"
    "release_$artifact"
done
write_checksums
echo "release $VERSION of $(git rev-parse --short HEAD) in $((SECONDS - started)) s, in $DIST:"
(cd "$DIST" && LC_ALL=C ls | xargs stat -c '  %9s  %n')
