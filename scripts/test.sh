#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite twice: once
# optimised, once with AddressSanitizer and UndefinedBehaviorSanitizer.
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
echo "All tests passed (release and sanitized builds)."
