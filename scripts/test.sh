#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite twice: once
# optimised, once with AddressSanitizer and UndefinedBehaviorSanitizer; then
# runs each fuzz target briefly and a short kill trial. Meanwhile, at a lower
# priority, the web page is built and played in headless chromium
# (scripts/web-check.sh; the first run sets up its toolchain, cached outside
# the clone). JEWELRY_SKIP_WEB=1 leaves the web page out.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

# The web stage runs beside the others: its build and the browser are mostly
# waiting on one core each, and nice keeps it from slowing the suites' timing.
web_log=build/web-check.log
web_pid=
if [ "${JEWELRY_SKIP_WEB:-0}" != 1 ]; then
  mkdir -p build
  # A session of its own, so that a failing suite stops the browser with it.
  setsid nice -n 10 ./scripts/web-check.sh >"$web_log" 2>&1 &
  web_pid=$!
  trap '[ -n "$web_pid" ] && kill -- "-$web_pid" 2>/dev/null || true' EXIT
  echo "Web page: building and checking in the background ($web_log)"
fi

# Rendering tests need no display: SDL renders offscreen through EGL.
export SDL_VIDEODRIVER=offscreen
jobs=$(nproc)

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The parsers of outside input under libFuzzer (clang, ASan+UBSan), briefly;
# scripts/fuzz.sh SECONDS runs them longer.
./scripts/fuzz.sh "${FUZZ_SECONDS:-15}"
# The game killed at random moments of autoplay keeps every payout and level.
python3 scripts/kill-trial.py --kills 20 --chains 2

if [ -n "$web_pid" ]; then
  echo "Waiting for the web page's check ($web_log)"
  if ! wait "$web_pid"; then
    web_pid=
    tail -n 40 "$web_log"
    echo "The web page's check failed (full output in $web_log). Without the network the first set-up of"
    echo "its toolchain cannot download; JEWELRY_SKIP_WEB=1 runs the rest alone." >&2
    exit 1
  fi
  web_pid=
  grep -E '^(stores kept|The web page)' "$web_log" || true
  echo "All tests passed (release and sanitized builds, fuzzing, kill trial, the web page in chromium)."
else
  echo "All tests passed (release and sanitized builds, fuzzing, kill trial; the web page skipped)."
fi
