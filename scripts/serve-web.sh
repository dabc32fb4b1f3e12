#!/usr/bin/env bash
# Builds the web page and serves it as static files.
#   ./scripts/serve-web.sh [--lan] [PORT]
# Serves on 127.0.0.1 (port 8080 unless given) and prints the address. With
# --lan it listens on every interface, so a phone on the same network opens
# http://<this machine's address>:PORT/jewelry.html (the addresses are printed).
set -euo pipefail
cd "$(dirname "$0")/.."
bind=127.0.0.1
port=8080
for a in "$@"; do
  case $a in
    --lan) bind=0.0.0.0 ;;
    [0-9]*) port=$a ;;
    *) echo "usage: $0 [--lan] [PORT]" >&2; exit 2 ;;
  esac
done
./scripts/build-web.sh
echo "Open http://127.0.0.1:$port/jewelry.html"
if [ $bind = 0.0.0.0 ]; then
  for ip in $(hostname -I 2>/dev/null); do echo "  or, from the same network, http://$ip:$port/jewelry.html"; done
fi
exec python3 -m http.server "$port" --bind "$bind" --directory build/web/app/web
