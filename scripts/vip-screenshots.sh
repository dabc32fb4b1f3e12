#!/usr/bin/env bash
# Pictures of a complex ("VIP") order, made by the autoplay bot with a seed
# whose player is in the group that gets complex orders:
# docs/vip-order.png (the diadem ordered on the order screen, with the VIP
# badge), docs/vip-diadem.png (its last stone set, five stones in place) and
# docs/popup-vip-completed.png (the "VIP Order" popup after it).
#
# A first run plays six orders (the second complex order is the sixth) and
# logs the frames at which the steps and popups begin; each picture is a
# fresh run of the same orders stopped after one of them.
#
#   scripts/vip-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "vip-screenshots" "${1:-}"
seed=3  # "StonesPlusOrders": the third and sixth orders are complex

rm -rf "$work/probe"
run --headless --autoplay 6 --seed "$seed" --data-dir "$work/probe" > "$work/probe.log" 2>&1

# The frame of the n-th or the last line matching `pattern` in the probe's log.
nth_frame() { grep -o "$2 at frame [0-9]*" "$work/probe.log" | sed -n "$1p" | grep -o '[0-9]*$' || true; }
last_frame() { grep -o "$1 at frame [0-9]*" "$work/probe.log" | tail -n 1 | grep -o '[0-9]*$' || true; }

shoot() {
    local name="$1" start="$2" after="$3"
    if [[ -z "$start" ]]; then
        echo "vip-screenshots: the run never reached the moment of $name" >&2
        exit 1
    fi
    local frames=$((start + after))
    rm -rf "$work/run"
    run --headless --autoplay 6 --seed "$seed" --data-dir "$work/run" --frames "$frames" \
        --screenshot "$out/$name.png" > /dev/null 2>&1
    echo "docs/$name.png (frame $frames)"
}

# The client shows the diadem, just before the first cut of its first level
# (the first "step cut" line is the level's start, before the order step).
shoot vip-order "$(nth_frame 2 "autoplay: order 6 step cut")" -3
# The fifth stone has dropped into its slot; done shows.
shoot vip-diadem "$(last_frame "autoplay: order 6 step insert")" 118
# The popup's bars have grown.
shoot popup-vip-completed "$(last_frame "autoplay: order 6 popup order_completed")" 250
