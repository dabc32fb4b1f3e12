# Sourced by the picture scripts: the game to run, the docs folder, a work
# folder removed on exit, and run(), which plays the game under Xvfb when
# there is no display (the runs draw offscreen either way).
#
#   source "$(dirname "$0")/screenshot-common.sh" "<script name>" "[build folder]"
script_name="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${2:-$root/build/release}"
game="$build/app/jewelry"
out="$root/docs"
seed=7
if [[ ! -x "$game" ]]; then
    echo "$script_name: no game at $game (build it first)" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

run() {
    if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run > /dev/null; then
        xvfb-run -a -s "-screen 0 1280x1280x24" "$game" "$@"
    else
        "$game" "$@"
    fi
}
