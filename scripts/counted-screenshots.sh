#!/usr/bin/env bash
# Pictures of counted texts in the languages with three plural forms, made
# by the autoplay bot: docs/lang-ru-chest.png (the chest popup's video
# button, "+3 КЛЮЧА"), docs/lang-pl-vip.png (the diadem's first stone set,
# "Zostały 4 kamienie" over the next button) and docs/lang-ru-vip.png (its
# fourth, "Остался 1 камень").
#
# A probe run in English gives the frames; the runs in each language play
# the same orders, so they reach the same moments at the same frames.
#
#   scripts/counted-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "counted-screenshots" "${1:-}"

# shoot <picture> <locale> <seed> <orders> <start frame> <frames after>
shoot() {
    local name="$1" locale="$2" seed="$3" orders="$4" start="$5" after="$6"
    if [[ -z "$start" ]]; then
        echo "counted-screenshots: the run never reached the moment of $name" >&2
        exit 1
    fi
    local frames=$((start + after))
    rm -rf "$work/run"
    LANGUAGE="" LC_ALL="" LANG="$locale.UTF-8" run --headless --autoplay "$orders" --seed "$seed" \
        --data-dir "$work/run" --frames "$frames" --screenshot "$out/$name.png" > /dev/null 2>&1
    echo "docs/$name.png ($locale, frame $frames)"
}

# The chest popup of the fourth order (seed 7), its three chests open and
# the video button showing.
run --headless --autoplay 4 --seed 7 --data-dir "$work/probe7" > "$work/probe7.log" 2>&1
chest="$(grep -o "autoplay: order 4 chest popup at frame [0-9]*" "$work/probe7.log" | tail -n 1 | grep -o '[0-9]*$' || true)"
shoot lang-ru-chest ru_RU 7 4 "$chest" 186

# The sixth order of seed 3 is the diadem, five levels; a stone is set 118
# frames after its level's insert step begins.
run --headless --autoplay 6 --seed 3 --data-dir "$work/probe3" > "$work/probe3.log" 2>&1
insert_frame() { grep -o "autoplay: order 6 step insert at frame [0-9]*" "$work/probe3.log" | sed -n "$1p" | grep -o '[0-9]*$' || true; }
shoot lang-pl-vip pl_PL 3 6 "$(insert_frame 1)" 118
shoot lang-ru-vip ru_RU 3 6 "$(insert_frame 4)" 118
