#!/usr/bin/env bash
# Pictures of each step of one order, made by the autoplay bot under Xvfb, in
# English and Russian, in a portrait (720 x 1280) and a landscape (1280 x 720)
# window: docs/step-order.png, step-cut.png, step-polish.png, step-metal.png,
# step-melting.png, step-pouring.png, step-ring.png, step-insert.png and
# step-final.png, and the same names ending in -ru, -landscape and
# -ru-landscape.
#
# A first run of each set plays one order and logs the frame at which each
# step begins; every picture is then a fresh run of the same order (same seed,
# fixed frame time) stopped a little after its step began.
#
#   scripts/step-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "step-screenshots" "${1:-}"

# Frames after a step's start at which its picture is taken: the client has
# walked in; a few lines are cut; the tools picker waits under the stone
# (before the bot's first rub hides it); the stone sits in the ring; the
# client has reacted.
declare -A after=([order]=110 [cut]=150 [polish]=24 [insert]=95 [final]=70)

# One set of pictures: the file name suffix, the language (LANGUAGE) and the
# window size.
shoot() {
    local suffix="$1" language="$2" size="$3"
    rm -rf "$work/probe"
    LANGUAGE="$language" run --headless --autoplay 1 --seed "$seed" --size "$size" --data-dir "$work/probe" \
        > "$work/probe.log" 2>&1
    for step in order cut polish insert final; do
        start="$(grep -o "autoplay: order 1 step $step at frame [0-9]*" "$work/probe.log" | tail -n 1 | grep -o '[0-9]*$' || true)"
        if [[ -z "$start" ]]; then
            echo "step-screenshots: the order never reached the $step step" >&2
            exit 1
        fi
        frames=$((start + after[$step]))
        rm -rf "$work/run"
        LANGUAGE="$language" run --headless --autoplay 1 --seed "$seed" --size "$size" --data-dir "$work/run" \
            --frames "$frames" --screenshot "$out/step-$step$suffix.png" > /dev/null 2>&1
        echo "docs/step-$step$suffix.png (frame $frames)"
    done

    # The melting step in four pictures, counted from its start: the metal
    # picker (the bot looks at it for a second before it holds), the slider in
    # the green zone, the metal pouring, the cast ring rising out of the mold.
    melting="$(grep -o "autoplay: order 1 step melting at frame [0-9]*" "$work/probe.log" | tail -n 1 | grep -o '[0-9]*$' || true)"
    if [[ -z "$melting" ]]; then
        echo "step-screenshots: the order never reached the melting step" >&2
        exit 1
    fi
    for shot in metal:50 melting:244 pouring:574 ring:724; do
        name="${shot%%:*}"
        frames=$((melting + ${shot##*:}))
        rm -rf "$work/run"
        LANGUAGE="$language" run --headless --autoplay 1 --seed "$seed" --size "$size" --data-dir "$work/run" \
            --frames "$frames" --screenshot "$out/step-$name$suffix.png" > /dev/null 2>&1
        echo "docs/step-$name$suffix.png (frame $frames)"
    done
}

shoot "" en 720x1280
shoot -ru ru 720x1280
shoot -landscape en 1280x720
shoot -ru-landscape ru 1280x720
