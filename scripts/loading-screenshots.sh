#!/usr/bin/env bash
# Pictures of the screen the game opens on: docs/loading.png (the loading
# bar on its way) and docs/consent.png (the privacy-policy panel of a first
# run, before the player switched it on).
#
# Both come from a fresh data folder. A probe run with the autoplay bot logs
# the frame at which the policy panel shows ("autoplay: privacy policy shown
# at frame N"); the loading picture is taken at a third of that, the consent
# picture a few frames after it, before the bot switches the toggle on.
#
#   scripts/loading-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" loading-screenshots "${1:-}"

run --headless --autoplay 1 --seed "$seed" --data-dir "$work/probe" --seconds 10 > "$work/probe.log" 2>&1 || true
shown="$(grep -o "autoplay: privacy policy shown at frame [0-9]*" "$work/probe.log" | head -n 1 | grep -o '[0-9]*$' || true)"
if [[ -z "$shown" ]]; then
    echo "loading-screenshots: the privacy-policy panel never showed" >&2
    exit 1
fi

picture() {  # name frames
    rm -rf "$work/run"
    run --headless --seed "$seed" --data-dir "$work/run" --frames "$2" --screenshot "$out/$1.png" > /dev/null 2>&1
    echo "docs/$1.png (frame $2)"
}
picture loading $((shown / 3))
picture consent $((shown + 5))
