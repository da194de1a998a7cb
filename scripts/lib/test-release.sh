# The release's test, a part of scripts/test.sh (sourced by it): scripts/release.sh runs on the
# commit checked out in two clones, in folders of different depths, the second after the first
# with another umask and time zone; both must give the same SHA256SUMS. Where they differ, the
# first lines of diffoscope's report on each file that differs say where. Changes not committed
# are not in the clones. The cross builds' libraries come from the shared cache for both.
# Then, in the first clone, the script must refuse a changed file and a version without its
# changelog section, saying which.
RELEASE_REPORT_LINES=60
RELEASE_SECONDS=1800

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
    [ ! -d "$first/.git" ] || check_refusals "$first"
    rm -rf "$work"
}
