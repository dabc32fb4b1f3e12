#!/usr/bin/env bash
# One picture per script the game writes in: the cut step with its header,
# praise, contour name and polish button in German (Latin), Ukrainian
# (Cyrillic), Japanese and Simplified Chinese: docs/lang-de.png,
# docs/lang-uk.png, docs/lang-ja.png, docs/lang-zh.png. And the order and
# final screens in German and Japanese: docs/lang-{de,ja}-{order,final}.png.
#
#   scripts/language-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "language-screenshots" "${1:-}"

# The first order's cut is done and the polish button shows 329 frames after
# the order begins; a probe run says when that is (after the loading screen
# and the first run's privacy consent).
run --headless --autoplay 1 --seed "$seed" --data-dir "$work/probe" > "$work/probe.log" 2>&1
start="$(grep -o "autoplay: order 1 step order at frame [0-9]*" "$work/probe.log" | head -n 1 | grep -o '[0-9]*$' || true)"
if [[ -z "$start" ]]; then
    echo "language-screenshots: the first order never began" >&2
    exit 1
fi
frame=$((start + 329))
for pair in de:de_DE uk:uk_UA ja:ja_JP zh:zh_CN; do
    name="${pair%%:*}"
    locale="${pair#*:}"
    LANGUAGE="" LC_ALL="" LANG="$locale.UTF-8" run --headless --autoplay 1 --seed "$seed" --frames "$frame" \
        --data-dir "$work/$name" --screenshot "$out/lang-$name.png" > /dev/null 2>&1
    echo "docs/lang-$name.png ($locale, frame $frame)"
done

# The order screen once the client has walked in, and the final screen once
# its result card shows.
final="$(grep -o "autoplay: order 1 step final at frame [0-9]*" "$work/probe.log" | head -n 1 | grep -o '[0-9]*$' || true)"
if [[ -z "$final" ]]; then
    echo "language-screenshots: the first order never reached the final screen" >&2
    exit 1
fi
for pair in de:de_DE ja:ja_JP; do
    name="${pair%%:*}"
    locale="${pair#*:}"
    # The bot takes the order before the bubble shows, so the order screen
    # is a run without it, on a folder whose player accepted the policy.
    run --headless --frames 1 --data-dir "$work/$name-order" > /dev/null 2>&1
    sqlite3 "$work/$name-order/prefs.db" "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('PolicyAccepted', 'int', 1)"
    at=$((start + 300))
    LANGUAGE="" LC_ALL="" LANG="$locale.UTF-8" run --headless --seed "$seed" --frames "$at" \
        --data-dir "$work/$name-order" --screenshot "$out/lang-$name-order.png" > /dev/null 2>&1
    echo "docs/lang-$name-order.png ($locale, frame $at)"
    at=$((final + 150))
    LANGUAGE="" LC_ALL="" LANG="$locale.UTF-8" run --headless --autoplay 1 --seed "$seed" --frames "$at" \
        --data-dir "$work/$name-final" --screenshot "$out/lang-$name-final.png" > /dev/null 2>&1
    echo "docs/lang-$name-final.png ($locale, frame $at)"
done
