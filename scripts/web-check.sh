#!/usr/bin/env bash
# The web page in a real browser: builds it (setting up the toolchain and the
# browser driver first, cached), serves build/web/app/web on a free loopback
# port, and in headless chromium as a phone plays one order through the
# browser's touch events, reloads after it, leaves the tab in the middle of the
# next order and comes back (tests/web/play_in_browser.cjs). Then the pictures
# are checked (not blank, the stone, coins and order bubble drawn where the
# page says they are) and the stores (level and coins kept, nothing lost).
#
#   scripts/web-check.sh [--docs]   --docs: copy the pictures to docs/
# Output: build/web/check (pictures, stores, console.txt, figures.json).
# JEWELRY_WEB_JOBS caps the build's jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
copy_docs=0
[ "${1:-}" = --docs ] && copy_docs=1

./scripts/build-web.sh --browser
env_file=${JEWELRY_WEB_CACHE:-$HOME/.cache/jewelry-web}/env.sh
# shellcheck disable=SC1090
. "$env_file"

out=build/web/check
rm -rf "$out" && mkdir -p "$out"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/app/web >"$out/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/jewelry.html')" 2>/dev/null && break
  sleep 0.1
done

# Headless chromium needs no display; a DISPLAY left over must not be used.
env -u DISPLAY NODE_PATH="$JEWELRY_WEB_DRIVER" node tests/web/play_in_browser.cjs \
  "http://127.0.0.1:$port/jewelry.html" "$out"
for step in order cut polish reload; do
  python3 tests/web/check_picture.py "$out/web-$step.png" 720 1280 "$out/web-$step.boxes.json"
done
python3 tests/web/check_store.py "$out"
if [ $copy_docs = 1 ]; then
  cp "$out"/web-{order,cut,polish,reload}.png docs/
  echo "docs/web-order.png, web-cut.png, web-polish.png, web-reload.png"
fi
echo "The web page played an order by touch and kept it across reloads and a tab left mid-order."
