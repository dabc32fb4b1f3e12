#!/usr/bin/env bash
# Pictures of keys and chests, made by the autoplay bot:
# docs/key-on-table.png (the second order's key lying beside the stone on
# the polishing table) and docs/chest-popup.png (the fourth order's chest
# popup with the three chests its keys opened).
#
# A first run plays four orders and logs the frames at which the steps and
# popups begin; each picture is a fresh run of the same orders stopped
# after one of them.
#
#   scripts/reward-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "reward-screenshots" "${1:-}"

rm -rf "$work/probe"
run --headless --autoplay 4 --seed "$seed" --data-dir "$work/probe" > "$work/probe.log" 2>&1

# The frame of the last line matching `pattern` in the probe's log.
frame_of() {
    grep -o "$1 at frame [0-9]*" "$work/probe.log" | tail -n 1 | grep -o '[0-9]*$' || true
}

shoot() {
    local name="$1" orders="$2" start="$3" after="$4"
    if [[ -z "$start" ]]; then
        echo "reward-screenshots: the run never reached the moment of $name" >&2
        exit 1
    fi
    local frames=$((start + after))
    rm -rf "$work/run"
    run --headless --autoplay "$orders" --seed "$seed" --data-dir "$work/run" --frames "$frames" \
        --screenshot "$out/$name.png" > /dev/null 2>&1
    echo "docs/$name.png (frame $frames)"
}

# The key lies beside the stone while the tools picker is looked at.
shoot key-on-table 2 "$(frame_of "autoplay: order 2 step polish")" 30
# Three chests open (each press waits for the previous prize to show),
# just before continue is pressed.
shoot chest-popup 4 "$(frame_of "autoplay: order 4 chest popup")" 186
