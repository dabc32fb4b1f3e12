#!/usr/bin/env bash
# Pictures of the shop, from real runs of the game with 1500 coins in a
# fresh store: docs/shop-contours.png (the Contours tab as it opens),
# docs/shop-sweep.png (the highlight sweeping over the locked contours after
# buy), docs/shop-bought.png (the bought contour shown owned, the price up to
# 1000), docs/shop-tools.png (the Tools tab: the current machine's 3D model,
# the machine tiles and the open-random button) and docs/shop-contours-ru.png
# (the Contours tab in Russian). The shop button, the tabs and the buy button
# are pressed through a pointer script at 720 x 1280.
#
#   scripts/shop-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "shop-screenshots" "${1:-}"
if ! command -v sqlite3 > /dev/null; then
    echo "shop-screenshots: needs the sqlite3 command to seed the store" >&2
    exit 1
fi

# A data folder whose store holds the coins: one frame makes the store.
seeded() {
    rm -rf "$1"
    "$game" --headless --frames 1 --seed "$seed" --data-dir "$1" > /dev/null 2>&1
    sqlite3 "$1/prefs.db" "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('PlayerMoney', 'int', 1500);"
}

open_shop=$'wait 1s\npress 656 1116\nwait 2\nrelease\nwait 0.5s\n'
buy=$'press 360 130\nwait 2\nrelease\n'
tools=$'press 540 1055\nwait 2\nrelease\nwait 0.5s\n'

shot() {  # picture name, script text, [language: en unless given]
    local name="$1" script="$2" language="${3:-en}"
    printf '%s' "$script" > "$work/$name.txt"
    seeded "$work/$name"
    LANGUAGE="$language" run --headless --seed "$seed" --data-dir "$work/$name" --script "$work/$name.txt" \
        --screenshot "$out/$name.png" > /dev/null 2>&1
    echo "docs/$name.png"
}

shot shop-contours "$open_shop"
shot shop-sweep "$open_shop$buy"$'wait 0.75s\n'
shot shop-bought "$open_shop$buy"$'wait 2s\n'
shot shop-tools "$open_shop$tools"
shot shop-contours-ru "$open_shop" ru
