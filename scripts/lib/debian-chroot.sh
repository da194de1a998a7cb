# Clean Debian 12 trees made by mmdebstrap from the Debian mirror this machine's apt uses, kept
# as tarballs in the per-user cache, one for each list of packages. Sourced after packages.sh by
# scripts/build-offline.sh, scripts/piuparts.sh and the release's test.

CHROOT_SUITE=bookworm
CHROOT_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/schlittenpost/chroots"
# mmdebstrap fetches a few hundred packages; a slow mirror may take minutes.
CHROOT_MAKE_SECONDS=1200

# The Debian mirror that serves this machine's apt the suite's main component.
debian_mirror() {
    local mirror
    mirror="$(apt-get indextargets --format '$(SITE)' 'Identifier: Packages' \
        "Release: $CHROOT_SUITE" 'Component: main' | head -n 1)"
    [ -n "$mirror" ] || { echo "apt knows no mirror of Debian $CHROOT_SUITE main" >&2; return 1; }
    echo "$mirror"
}

# The sources.list lines of every Debian suite of the release that this machine's apt uses
# (the suite, its updates and its security updates), so that a chroot gets the same versions
# of the compiler and the libraries as this machine.
debian_sources() {
    apt-get indextargets --format 'deb $(SITE) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' \
        'Origin: Debian' 'Component: main' | grep -E " $CHROOT_SUITE(-[a-z]+)? " | LC_ALL=C sort -u
}

# Why chroots cannot be made here; nothing when they can. mmdebstrap's root mode and the
# offline build need root and mount and network namespaces.
chroots_impossible() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "making and entering chroots needs root"
    elif ! unshare --net --mount --fork true 2>/dev/null; then
        echo "no network and mount namespaces here (unshare --net --mount fails)"
    elif ! command -v mmdebstrap >/dev/null && ! apt-cache show mmdebstrap >/dev/null 2>&1; then
        echo "apt has no mmdebstrap"
    fi
}

# Prints the cached tarball of a Debian tree holding the packages named after FORMAT (tar or
# tar.gz), made first when the cache lacks it. Its name is keyed by the suite, the sources and
# the sorted list, so another list makes another tarball and the same list reuses it.
chroot_tarball() {
    local format="$1" sources list key tarball
    shift
    need_packages mmdebstrap
    sources="$(debian_sources)"
    [ -n "$sources" ] || { echo "apt knows no mirror of Debian $CHROOT_SUITE" >&2; return 1; }
    list="$(printf '%s\n' "$@" | LC_ALL=C sort -u | paste -sd, -)"
    key="$(printf '%s\n' "$CHROOT_SUITE" "$sources" "$list" | sha256sum | cut -c 1-16)"
    tarball="$CHROOT_CACHE/$CHROOT_SUITE-$key.$format"
    if [ ! -f "$tarball" ]; then
        mkdir -p "$CHROOT_CACHE"
        echo "making $tarball: Debian $CHROOT_SUITE with ${list:-no package more}, from" \
            "$(paste -sd ';' <<<"$sources" | sed 's/;/; /g')" >&2
        # A name of its own until it is whole: another run may be making the same one.
        local lines=() part="$tarball.$$.part.$format"
        mapfile -t lines <<<"$sources"
        timeout "$CHROOT_MAKE_SECONDS" mmdebstrap --quiet --variant=apt ${list:+--include="$list"} \
            "$CHROOT_SUITE" "$part" "${lines[@]}" >&2 || { rm -f "$part"; return 1; }
        mv "$part" "$tarball"
    fi
    echo "$tarball"
}
