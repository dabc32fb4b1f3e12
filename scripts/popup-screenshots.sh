#!/usr/bin/env bash
# Pictures of the popups after an order, made by the autoplay bot:
# docs/popup-order-completed.png (the second order's popup: the tool bar
# full, the decoration bar at two of three) and docs/popup-new-tool.png (the
# new-tool popup that follows it).
#
# A first run plays two orders and logs the frame at which each popup
# opens; each picture is a fresh run of the same orders stopped after it.
#
#   scripts/popup-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "popup-screenshots" "${1:-}"

# Frames after a popup opens: the bars have grown (the tool bar waits 1.25 s
# for the decoration bar); the shine has turned a little.
declare -A after=([order_completed]=250 [new_tool]=40)
declare -A picture=([order_completed]=popup-order-completed [new_tool]=popup-new-tool)

rm -rf "$work/probe"
run --headless --autoplay 2 --seed "$seed" --data-dir "$work/probe" > "$work/probe.log" 2>&1
for popup in order_completed new_tool; do
    start="$(grep -o "autoplay: order 2 popup $popup at frame [0-9]*" "$work/probe.log" | tail -n 1 | grep -o '[0-9]*$' || true)"
    if [[ -z "$start" ]]; then
        echo "popup-screenshots: the second order never showed the $popup popup" >&2
        exit 1
    fi
    frames=$((start + after[$popup]))
    rm -rf "$work/run"
    run --headless --autoplay 2 --seed "$seed" --data-dir "$work/run" --frames "$frames" \
        --screenshot "$out/${picture[$popup]}.png" > /dev/null 2>&1
    echo "docs/${picture[$popup]}.png (frame $frames)"
done
