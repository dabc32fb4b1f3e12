#!/usr/bin/env bash
# Builds the web page (preset `web`) into build/web/app/web: sets up the web
# toolchain first (seconds when it is cached, see setup-web-toolchain.sh).
# Extra arguments go to setup-web-toolchain.sh (--browser for the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
env_file=$(./scripts/setup-web-toolchain.sh "$@" | tail -n1)
# shellcheck disable=SC1090
. "$env_file"
cmake --preset web >/dev/null
cmake --build --preset web -j "${JEWELRY_WEB_JOBS:-$(nproc)}"
echo "Page built in $PWD/build/web/app/web"
