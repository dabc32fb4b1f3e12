#!/usr/bin/env bash
# A picture of the order screen's workshop table with three decorations
# owned (the vase, the jewellery box and the desk lamp, as the first three
# unlocks bring them): docs/decorations-table.png, made by the autoplay bot
# under Xvfb.
#
# The store of a fresh data folder is seeded with the owned decorations
# (the "user_decors" preference in prefs.db); a probe run logs the frame at
# which the order step begins, and the picture is a fresh run stopped once
# the client has walked in.
#
#   scripts/decorations-screenshot.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" decorations-screenshot "${1:-}"
owned="${OWNED_DECORS:-0,1,2}"
if ! command -v sqlite3 > /dev/null; then
    echo "decorations-screenshot: needs the sqlite3 command to seed the store" >&2
    exit 1
fi

# A data folder whose store already holds the owned decorations: one frame
# makes the store, then the preference is written into it.
seeded() {
    rm -rf "$1"
    "$game" --headless --frames 1 --seed "$seed" --data-dir "$1" > /dev/null 2>&1
    sqlite3 "$1/prefs.db" "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('user_decors', 'string', '$owned');"
}

seeded "$work/probe"
run --headless --autoplay 1 --seed "$seed" --data-dir "$work/probe" > "$work/probe.log" 2>&1
start="$(grep -o "autoplay: order 1 step order at frame [0-9]*" "$work/probe.log" | tail -n 1 | grep -o '[0-9]*$' || true)"
if [[ -z "$start" ]]; then
    echo "decorations-screenshot: the order never reached the order step (see $work/probe.log)" >&2
    trap - EXIT
    exit 1
fi
frames=$((start + ${AFTER:-110}))
seeded "$work/run"
run --headless --autoplay 1 --seed "$seed" --data-dir "$work/run" --frames "$frames" \
    --screenshot "$out/decorations-table.png" > /dev/null 2>&1
echo "docs/decorations-table.png (frame $frames)"
