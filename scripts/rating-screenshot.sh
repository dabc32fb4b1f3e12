#!/usr/bin/env bash
# A picture of the rating popup: docs/rating-popup.png.
#
# The popup first comes up after the fifth order. A first run plays four
# orders into a data folder; a copy of that folder then plays the fifth and
# logs the frame at which the popup came up ("autoplay: order 1 rating popup
# at frame N"); the picture is a fresh copy of the same run stopped a little
# later, before the bot closes the popup.
#
#   scripts/rating-screenshot.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "rating-screenshot" "${1:-}"

run --headless --autoplay 4 --seed "$seed" --data-dir "$work/four" > /dev/null 2>&1
rm -f "$work/four/game.log"
cp -r "$work/four" "$work/probe"
run --headless --autoplay 1 --seed "$seed" --data-dir "$work/probe" > "$work/probe.log" 2>&1
start="$(grep -o "autoplay: order [0-9]* rating popup at frame [0-9]*" "$work/probe.log" | tail -n 1 | grep -o '[0-9]*$' || true)"
if [[ -z "$start" ]]; then
    echo "rating-screenshot: the rating popup never came up" >&2
    exit 1
fi
frames=$((start + 30))
cp -r "$work/four" "$work/run"
run --headless --autoplay 1 --seed "$seed" --data-dir "$work/run" --frames "$frames" \
    --screenshot "$out/rating-popup.png" > /dev/null 2>&1
echo "docs/rating-popup.png (frame $frames)"
