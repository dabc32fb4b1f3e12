#!/usr/bin/env bash
# Makes the pictures in docs/ from real runs of the game: headless, with the
# pointer scripted, drawn by the GLES renderer on SDL's offscreen driver (no
# display needed). Builds the game first if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/release}
if [ -z "${BUILD_DIR:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target jewelry
fi
mkdir -p docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The showcase after "Animate" (its event relabels the line below the
# buttons) and a moment after "Sparkle"; buttons' centres in 720 x 1280
# screen pixels.
cat > "$work/showcase.txt" <<'SCRIPT'
wait 12
press 510 160
release
wait 36
press 210 160
release
wait 10
SCRIPT
SDL_VIDEODRIVER=offscreen "$build/app/jewelry" --headless --data-dir "$work/data" \
  --screen Showcase --script "$work/showcase.txt" --screenshot docs/showcase.png
echo "wrote docs/showcase.png"
