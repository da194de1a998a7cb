#!/usr/bin/env bash
# Fuzzes the PNG decoder with libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer on) for a
# given time under a memory limit, in one process. Installs clang and its libFuzzer runtime when
# missing, builds in build/fuzz/, and keeps the corpus there between runs.
#
#   scripts/fuzz.sh [SECONDS] [RSS_LIMIT_MB]      (defaults: 600 s, 2048 MiB)
#
# Seeds: media/*.png, tests/fixtures/*.png, and ../shared/testdata/{pngsuite,libpng-crashers}
# where that folder is (read in place, never copied). A finding is written to
# build/fuzz/findings/ and the script exits non-zero; turn each into a fixture in
# tests/fixtures/ (tests/test_png_fixtures.cpp decodes them all) after fixing it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

seconds="${1:-600}"
rss_limit_mb="${2:-2048}"
# No single allocation may come near this: the decoder's budget for a picture is 32 MiB.
malloc_limit_mb="${FUZZ_MALLOC_LIMIT_MB:-48}"
# Large enough that the game's own pictures are seeds in one piece.
max_len="${FUZZ_MAX_LEN:-262144}"

need_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev

build="$root/build/fuzz"
(cd "$root" && cmake --preset fuzz >/dev/null)
cmake --build "$build" --target png_decoder_fuzzer -j"$(nproc)"

corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
seeds=("$root/media")
[ -d "$root/tests/fixtures" ] && seeds+=("$root/tests/fixtures")
testdata="$root/../shared/testdata"
for folder in pngsuite libpng-crashers; do
    if [ -d "$testdata/$folder" ]; then
        seeds+=("$testdata/$folder")
    else
        echo "note: $testdata/$folder is absent; fuzzing without those seeds"
    fi
done

echo "Fuzzing the PNG decoder for $seconds s (rss limit $rss_limit_mb MiB, malloc limit" \
    "$malloc_limit_mb MiB); corpus $corpus, findings $findings"
cd "$build"
exec ./fuzz/png_decoder_fuzzer \
    -max_total_time="$seconds" \
    -rss_limit_mb="$rss_limit_mb" \
    -malloc_limit_mb="$malloc_limit_mb" \
    -max_len="$max_len" \
    -timeout=10 \
    -dict="$root/fuzz/png.dict" \
    -artifact_prefix="$findings/" \
    -print_final_stats=1 \
    "$corpus" "${seeds[@]}"
