#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite twice: once
# optimised, once with AddressSanitizer and UndefinedBehaviorSanitizer; then
# runs each fuzz target briefly and a short kill trial.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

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
echo "All tests passed (release and sanitized builds, fuzzing, kill trial)."
