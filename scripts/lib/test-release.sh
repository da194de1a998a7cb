# The release's test, a part of scripts/test.sh (sourced by it): scripts/release.sh runs on the
# commit checked out in two clones, in folders of different depths, the second after the first
# with another umask and time zone; both must give the same SHA256SUMS. Where they differ, the
# first lines of diffoscope's report on each file that differs say where. Changes not committed
# are not in the clones. The cross builds' libraries come from the shared cache for both.
# The first clone's source tarball must hold the commit's files, owned by root, with the commit's
# time. Where chroots can be made (root, namespaces), the tarball is built offline in a clean
# chroot of only the declared build dependencies (scripts/build-offline.sh: unit tests, the .deb,
# installs under /usr and /opt/sp played headless), and that .deb must be the release's, the
# same bytes; piuparts then installs, upgrades from the previous version and purges the release's
# .deb (scripts/piuparts.sh). Elsewhere those steps say SKIP.
# Then, in the first clone, the script must refuse a changed file and a version without its
# changelog section, saying which.
RELEASE_REPORT_LINES=60
RELEASE_SECONDS=1800
# The previous version's .deb, built in a clone of its own.
PREVIOUS_DEB_SECONDS=900
# The files of the .deb that carry the version and its day.
DATED_FILES=(usr/share/man/man6/schlittenpost.6.gz usr/share/man/de/man6/schlittenpost.6.gz
    usr/share/doc/schlittenpost/changelog.gz usr/share/metainfo/*.metainfo.xml)
source "$root/scripts/lib/debian-chroot.sh"

# Clones the commit COMMIT of the repository into FOLDER and makes its release there. The commit
# is fetched as the repository's HEAD, which a plain clone lacks when it is on no branch.
release_in_clone() {
    local commit="$1" folder="$2"
    git clone -q --no-checkout --no-hardlinks "$root" "$folder"
    git -C "$folder" fetch -q origin HEAD
    git -C "$folder" checkout -q --detach "$commit"
    timeout "$RELEASE_SECONDS" "$folder/scripts/release.sh" >"$folder.log" 2>&1 ||
        { echo "FAIL: scripts/release.sh in $folder:"; tail -n 20 "$folder.log"; return 1; }
    # Its last lines: the time it took and each file's size.
    sed -n '/^release .* in [0-9]* s, in /,$p' "$folder.log"
}

# Prints diffoscope's report on the files that differ between the folders FIRST and SECOND.
report_differences() {
    local first="$1" second="$2" name
    while read -r name; do
        echo "--- diffoscope $name (first $RELEASE_REPORT_LINES lines):"
        timeout 600 diffoscope --text - "$first/$name" "$second/$name" 2>&1 |
            head -n "$RELEASE_REPORT_LINES" || true
    done < <(diff <(cd "$first" && sha256sum -- *) <(cd "$second" && sha256sum -- *) |
        sed -n 's/^< [0-9a-f]*  //p' | grep -vx SHA256SUMS)
}

# Runs a step of the release's test, printing its time; a step that fails fails the test.
timed_step() {
    local what="$1" started=$SECONDS status=0
    shift
    "$@" || status=$?
    echo "[$what: $((SECONDS - started)) s]"
    [ "$status" -eq 0 ] || failed=1
    return "$status"
}

release_fail() {
    echo "FAIL: $*"
    return 1
}

# The source tarball in CLONE/dist: the commit's files and nothing else, under
# schlittenpost-VERSION/, every entry owned by 0/0 and dated at the commit's time, and the
# commit's time written into cmake/commit-time.
check_source_tarball() {
    local clone="$1" version epoch tarball folder when
    version="$(head -n 1 "$clone/VERSION")"
    epoch="$(git -C "$clone" log -1 --format=%ct)"
    tarball="$clone/dist/schlittenpost-$version.tar.gz"
    folder="schlittenpost-$version/"
    [ -f "$tarball" ] || release_fail "no dist/${tarball##*/}" || return 1
    diff <(git -C "$clone" ls-tree -r --name-only HEAD | LC_ALL=C sort) \
        <(tar -tzf "$tarball" | grep -v '/$' | sed "s|^$folder||" | LC_ALL=C sort) \
        >"$clone.tarball.diff" ||
        release_fail "the tarball does not hold the commit's files (< missing, > extra):
$(head -n 20 "$clone.tarball.diff")" || return 1
    when="$(TZ=UTC date -d "@$epoch" '+%F %T')"
    TZ=UTC tar --numeric-owner --full-time -tvzf "$tarball" |
        awk -v when="$when" -v folder="$folder" '
            $2 != "0/0" || $4 " " $5 != when || index($6, folder) != 1 { print; bad++ }
            END { exit bad > 0 }' >"$clone.tarball.bad" ||
        release_fail "tarball entries not owned by 0/0, not dated $when UTC (the commit's time)" \
            "or not under $folder:
$(head -n 10 "$clone.tarball.bad")" || return 1
    [ "$(tar -xzOf "$tarball" "${folder}cmake/commit-time")" = "$epoch" ] ||
        release_fail "the tarball's cmake/commit-time is not the commit's time $epoch" || return 1
    echo "PASS: the source tarball holds the commit's $(tar -tzf "$tarball" | grep -vc '/$') files" \
        "under $folder, owned by 0/0, dated $when UTC"
}

# The .deb that the offline build of the tarball made, OFFLINE/schlittenpost_*.deb, against the
# release's, RELEASED: the files that carry the version and its day, the time of every file, and
# then the whole package, byte for byte.
compare_offline_package() {
    local offline="$1" released="$2" built pattern file differ=()
    built="$(echo "$offline"/schlittenpost_*.deb)"
    rm -rf "$offline/released" && dpkg-deb -x "$released" "$offline/released"
    for pattern in "${DATED_FILES[@]}"; do
        for file in "$offline/released/"$pattern; do
            file="${file#"$offline/released/"}"
            cmp -s "$offline/released/$file" "$offline/dest-usr/$file" || differ+=("$file")
        done
    done
    [ ${#differ[@]} -eq 0 ] ||
        release_fail "built from the tarball, these differ from the release's (version or day):" \
            "${differ[*]}" || return 1
    diff <(dpkg-deb -c "$released" | awk '{ print $4, $5 }' | sort -u) \
        <(dpkg-deb -c "$built" | awk '{ print $4, $5 }' | sort -u) >"$offline/times.diff" ||
        release_fail "the files of the .deb built from the tarball carry other times than the" \
            "release's (< the release's, the commit's; > the tarball's):
$(cat "$offline/times.diff")" || return 1
    if ! cmp -s "$released" "$built"; then
        echo "FAIL: the .deb built offline from the tarball is not the release's .deb; diffoscope:"
        timeout 600 diffoscope --text - "$released" "$built" 2>&1 |
            head -n "$RELEASE_REPORT_LINES" || true
        return 1
    fi
    echo "PASS: the .deb built offline from the tarball is the release's, byte for byte (its" \
        "manual pages, changelog and metainfo with their version and day too)"
}

# The version before VERSION as the previous release: the second section of CHANGELOG.md where
# there is one, else the version one below (1.2.3: 1.2.2; 1.2.0: 1.1.0; 1.0.0: 0.0.0).
version_before() {
    local version="$1" changelog="$2" major minor patch previous
    previous="$(sed -n 's/^## \([0-9][0-9.]*\) - .*/\1/p' "$changelog" | sed -n 2p)"
    if [ -n "$previous" ]; then echo "$previous"; return; fi
    IFS=. read -r major minor patch <<<"$version"
    if [ "$patch" -gt 0 ]; then
        echo "$major.$minor.$((patch - 1))"
    elif [ "$minor" -gt 0 ]; then
        echo "$major.$((minor - 1)).0"
    else
        echo "$((major - 1)).0.0"
    fi
}

# The .deb of the previous version made from the commit in a clone of its own at FOLDER, copied
# into DEBS: no tag marks a previous release yet, so VERSION is set back and CHANGELOG.md loses
# the newest section (or, where it is the only one, names the version before).
previous_package() {
    local clone="$1" folder="$2" debs="$3" version previous
    git -c advice.detachedHead=false clone -q --no-hardlinks "$clone" "$folder"
    version="$(head -n 1 "$folder/VERSION")"
    previous="$(version_before "$version" "$folder/CHANGELOG.md")"
    echo "$previous" >"$folder/VERSION"
    if grep -q "^## $previous - " "$folder/CHANGELOG.md"; then
        awk -v newest="## $version - " 'index($0, newest) == 1 { skip = 1; next }
            skip && /^## / { skip = 0 } !skip' "$folder/CHANGELOG.md" >"$folder/CHANGELOG.new"
        mv "$folder/CHANGELOG.new" "$folder/CHANGELOG.md"
    else
        sed -i "s/^## $version - /## $previous - /" "$folder/CHANGELOG.md"
    fi
    git -C "$folder" -c user.name=test -c user.email=test@localhost commit -q -am "Version $previous"
    (cd "$folder" && cmake --preset release-linux >/dev/null &&
        timeout "$PREVIOUS_DEB_SECONDS" cmake --build --preset release-linux \
            -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$folder.log" 2>&1) ||
        { release_fail "the previous version $previous did not build: $(tail -n 5 "$folder.log")"; return 1; }
    mkdir -p "$debs"
    cp "$folder/build/release-linux/schlittenpost_${previous}_amd64.deb" "$debs/"
}

# The offline build of CLONE's tarball and piuparts on its .deb, where chroots can be made.
check_source_build() {
    local clone="$1" work="$2" version refused previous
    version="$(head -n 1 "$clone/VERSION")"
    refused="$(chroots_impossible)"
    if [ -n "$refused" ]; then
        echo "SKIP: the offline build in a clean chroot and piuparts: $refused"
        return 0
    fi
    need_packages mmdebstrap piuparts dpkg-dev
    if timed_step "the tarball built offline in a clean chroot" \
        "$clone/scripts/build-offline.sh" "$clone/dist/schlittenpost-$version.tar.gz" \
        "$work/offline"; then
        timed_step "the offline .deb against the release's" compare_offline_package \
            "$work/offline" "$clone/dist/schlittenpost_${version}_amd64.deb" || true
    fi
    timed_step "the previous version's .deb" previous_package "$clone" "$work/previous" \
        "$work/previous-deb" || return 0
    previous="$(echo "$work"/previous-deb/*.deb)"
    mkdir -p "$work/piuparts" && cp "$clone/dist/schlittenpost_${version}_amd64.deb" "$work/piuparts/"
    timed_step "piuparts: install, purge, upgrade from ${previous##*/}" \
        "$clone/scripts/piuparts.sh" "$work/piuparts/schlittenpost_${version}_amd64.deb" \
        "$previous" || true
}

# scripts/release.sh in CLONE refuses, before it builds anything, with a message matching WHY.
expect_refusal() {
    local clone="$1" why="$2" said
    if said="$(timeout 60 "$clone/scripts/release.sh" 2>&1)"; then
        echo "FAIL: scripts/release.sh made a release where it should refuse ($why)"
        failed=1
    elif ! grep -q "no release: .*$why" <<<"$said"; then
        echo "FAIL: scripts/release.sh refused without saying \"$why\": $said"
        failed=1
    else
        echo "PASS: refused: $(head -n 1 <<<"$said")"
    fi
}

check_refusals() {
    local clone="$1" version next
    echo "# a change not committed" >>"$clone/README.md"
    expect_refusal "$clone" "changes that are not committed"
    git -C "$clone" checkout -q -- README.md
    version="$(head -n 1 "$clone/VERSION")"
    next="${version%.*}.$((${version##*.} + 1))"
    echo "$next" >"$clone/VERSION"
    git -C "$clone" -c user.name=test -c user.email=test@localhost commit -q -am "Version $next"
    expect_refusal "$clone" "no entry for version $next"
}

test_release() {
    need_packages git diffoscope-minimal
    local work commit first second
    commit="$(git -C "$root" rev-parse HEAD)"
    [ -z "$(git -C "$root" status --porcelain)" ] ||
        echo "(the release is made of the commit $commit; changes not committed are not in it)"
    work="$(mktemp -d)"
    first="$work/one/schlittenpost"
    second="$work/two/a/longer/path/schlittenpost-again"
    mkdir -p "$(dirname "$first")" "$(dirname "$second")"
    if release_in_clone "$commit" "$first" &&
        (umask 0002 && TZ=Pacific/Kiritimati release_in_clone "$commit" "$second"); then
        if cmp -s "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS"; then
            echo "PASS: two releases of $commit give the same bytes:"
            cat "$first/dist/SHA256SUMS"
        else
            echo "FAIL: two releases of $commit differ:"
            diff "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS" || true
            report_differences "$first/dist" "$second/dist"
            failed=1
        fi
    else
        failed=1
    fi
    if [ -f "$first/dist/SHA256SUMS" ]; then
        check_source_tarball "$first" || failed=1
        check_source_build "$first" "$work"
    fi
    [ ! -d "$first/.git" ] || check_refusals "$first"
    rm -rf "$work"
}
