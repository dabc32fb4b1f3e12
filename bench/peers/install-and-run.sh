#!/usr/bin/env bash
# Installs CGAL and VTK (benchmark peers only), builds bench/peers as its own
# CMake project and runs it: our cut, CGAL's clip, VTK's vtkClipClosedSurface,
# the floor loop and the collider rebuild in one process, then a table of
# times and ratios. Extra arguments go to the benchmark (for instance
# --benchmark_filter='/10k/').
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${MESH_CUT_PEERS_BUILD:-$repo/build/bench-peers}"

"$repo/scripts/install-deps.sh"

packages=(libcgal-dev libvtk9-dev libbenchmark-dev libbullet-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# -O2 with assertions off, like the game's release build.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target mesh_cut_peers
"$build/mesh_cut_peers" "$@"
