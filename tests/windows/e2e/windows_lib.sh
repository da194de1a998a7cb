# Shared by the Windows end-to-end tests, sourced after tests/e2e/lib.sh with the test's
# arguments: GAME SEND_CLOSE LOOK WINE_RUN WINEPREFIX PACKED_FOLDER READ_DIALOG.
WINE_RUN="$4"
WINE_PREFIX_DIR="$5"
PACKED_FOLDER="$6"
READ_DIALOG="$7"

# Saves the whole window as $WORK/NAME.png.
shot() {
    x_call import -window "$WINDOW" "$WORK/$1.png"
}

# Counts the pixels of the rectangle X Y W H of a picture whose colour is exactly R G B.
count_colour() {
    local picture="$1" x="$2" y="$3" w="$4" h="$5" r="$6" g="$7" b="$8"
    convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk -v r="$r" -v g="$g" -v b="$b" '$1 == r && $2 == g && $3 == b { n++ } END { print n + 0 }'
}

# Copies the packed game folder to $WORK/NAME with $2 (a picture's file name) cut short, so
# that it cannot be decoded; sets BROKEN_GAME to the copy's program.
broken_copy() {
    local copy="$WORK/$1"
    cp -r "$PACKED_FOLDER" "$copy"
    head -c 100 "$PACKED_FOLDER/media/$2" >"$copy/media/$2"
    BROKEN_GAME="$copy/schlittenpost.exe"
}

# Counts the pixels of the rectangle X Y W H of a picture that are warm and bright: lit windows,
# roofs' lamps and walls of the houses, which the blue night background never is.
count_warm() {
    local picture="$1" x="$2" y="$3" w="$4" h="$5"
    convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk '$1 >= 180 && $3 <= 120 && $1 > $3 + 100 { n++ } END { print n + 0 }'
}
