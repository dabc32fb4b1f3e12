#!/usr/bin/env bash
# The web page in a real browser: builds it (setting up the toolchain and the
# browser driver first, cached), serves build/web/app/web on a free loopback
# port, and plays one order in headless chromium with the autoplay bot, then
# reloads and plays on, and in a touch page of its own takes an order with a
# tap (tests/web/play_in_browser.cjs). The pictures are checked not to be blank.
#
#   scripts/web-check.sh [--docs]   --docs: copy the pictures to docs/
# Output: build/web/check (pictures, console.txt, figures.json).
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

NODE_PATH=$JEWELRY_WEB_DRIVER node tests/web/play_in_browser.cjs "http://127.0.0.1:$port/jewelry.html" "$out"
for step in order cut polish reload touch; do
  python3 tests/web/check_picture.py "$out/web-$step.png" 720 1280
done
if [ $copy_docs = 1 ]; then
  cp "$out"/web-{order,cut,polish,reload,touch}.png docs/
  echo "docs/web-order.png, web-cut.png, web-polish.png, web-reload.png, web-touch.png"
fi
echo "The web page played an order and kept it across a reload."
