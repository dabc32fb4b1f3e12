#!/usr/bin/env bash
# One picture per script the game writes in: the cut step with its header,
# praise, contour name and polish button in German (Latin), Ukrainian
# (Cyrillic), Japanese and Simplified Chinese: docs/lang-de.png,
# docs/lang-uk.png, docs/lang-ja.png, docs/lang-zh.png.
#
#   scripts/language-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "language-screenshots" "${1:-}"

frame=330  # the first order's cut is done: the polish button shows
for pair in de:de_DE uk:uk_UA ja:ja_JP zh:zh_CN; do
    name="${pair%%:*}"
    locale="${pair#*:}"
    LANGUAGE="" LC_ALL="" LANG="$locale.UTF-8" run --headless --autoplay 1 --seed "$seed" --frames "$frame" \
        --data-dir "$work/$name" --screenshot "$out/lang-$name.png" > /dev/null 2>&1
    echo "docs/lang-$name.png ($locale, frame $frame)"
done
