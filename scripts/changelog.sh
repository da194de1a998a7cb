#!/usr/bin/env bash
# Reads CHANGELOG.md beside this script's folder: a section "## VERSION - YYYY-MM-DD" per
# release, newest first, of items that start with "- " and go on over lines indented by two
# spaces.
#     scripts/changelog.sh date VERSION               the day VERSION was released
#     scripts/changelog.sh notes VERSION              its release notes, in Markdown
#     scripts/changelog.sh debian PACKAGE MAINTAINER  every release as a Debian changelog
# A version without its section fails with a message that says so.
set -euo pipefail
CHANGELOG="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/CHANGELOG.md"
# Debian's changelog is read in terminals of 80 columns (lintian warns past them).
DEBIAN_WIDTH=78
HEADING='^## [0-9]+\.[0-9]+\.[0-9]+ - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$'

# One line per item, "VERSION<TAB>DATE<TAB>ITEM" with the item's lines joined, and one line
# "VERSION<TAB>DATE" for every release before its items. A heading of another form fails.
releases() {
    LC_ALL=C awk -v heading="$HEADING" '
        function flush() { if (item != "") print version "\t" date "\t" item; item = "" }
        /^## / {
            flush()
            if (!match($0, heading)) { print "malformed heading: " $0 > "/dev/stderr"; exit 1 }
            split(substr($0, 4), parts, " - ")
            version = parts[1]; date = parts[2]
            print version "\t" date
            next
        }
        version == "" { next }
        /^- / { flush(); item = substr($0, 3); next }
        /^  [^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
        /^$/ { flush(); next }
        { print "not an item of " version ": " $0 > "/dev/stderr"; exit 1 }
        END { flush() }
    ' "$CHANGELOG"
}

release_date() {
    local version="$1" date
    date="$(releases | awk -F'\t' -v v="$version" 'NF == 2 && $1 == v { print $2; exit }')"
    if [ -z "$date" ]; then
        echo "CHANGELOG.md has no entry for version $version: add a section" \
            "\"## $version - YYYY-MM-DD\" that says what players notice in it" >&2
        return 1
    fi
    echo "$date"
}

notes() {
    local version="$1" date
    date="$(release_date "$version")"
    printf '# Schlittenpost %s\n\nReleased on %s.\n\n' "$version" "$date"
    awk -v v="$version" '
        /^## / { inside = (substr($0, 4, length(v) + 1) == v " "); next }
        inside
    ' "$CHANGELOG" | sed -e '/./,$!d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

# Wraps one item as a Debian changelog line: "  * " and then four spaces on each further line.
debian_item() {
    tr -d '`*' <<<"$1" | fold -s -w $((DEBIAN_WIDTH - 4)) | sed -e 's/ *$//' -e '1s/^/  * /' \
        -e '2,$s/^/    /'
}

debian() {
    local package="$1" maintainer="$2" version date item previous="" stamp=""
    while IFS=$'\t' read -r version date item; do
        if [ "$version" != "$previous" ]; then
            [ -z "$previous" ] || printf '\n -- %s  %s\n\n' "$maintainer" "$stamp"
            printf '%s (%s) unstable; urgency=medium\n\n' "$package" "$version"
            stamp="$(LC_ALL=C date -u -d "$date" '+%a, %d %b %Y %H:%M:%S +0000')"
            previous="$version"
        fi
        [ -z "$item" ] || debian_item "$item"
    done < <(releases)
    [ -z "$previous" ] || printf '\n -- %s  %s\n' "$maintainer" "$stamp"
}

case "${1:-}" in
    date) release_date "$2" ;;
    notes) notes "$2" ;;
    debian) debian "$2" "$3" ;;
    *) sed -n '5,7s/^#     //p' "$0" >&2; exit 2 ;;
esac
