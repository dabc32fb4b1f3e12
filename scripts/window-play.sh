#!/usr/bin/env bash
# Plays whole orders in a real X window, the closest stand-in we have for a
# person at the game: an Xvfb server, SDL's x11 video driver (not offscreen,
# not headless), and the autoplay bot's presses, drags, rubs and swipes sent
# as XTest mouse events into the game's window (--xtest), so every input
# travels through the X server, SDL's event queue and the event mapping.
#
# For each set (language and window size) it saves a screenshot of every step
# of every order, taken from the X server, and a report: the orders played,
# the idle screen's CPU use (top) and the frame-time summary. The sound is
# recorded with SDL's disk audio driver and checked against the cues the game
# logs (scripts/window-play-sound.py); one more short run with
# sounds_enabled off must record silence.
#
#   scripts/window-play.sh [build folder] [output folder]
#     build folder   default build/release
#     output folder  default build/window-play (report.txt and the pictures)
#   WINDOW_PLAY_ORDERS  orders per set (default 2)
#   WINDOW_PLAY_SETS    language:size pairs (default
#                       "en:720x1280 ru:720x1280 en:1280x720 ru:1280x720")
#   WINDOW_PLAY_JOBS    sets played at once (default 2)
#   WINDOW_PLAY_SILENT  1 (default) also runs the sounds-off check
#
# Exits 0 when every set played its orders, its sound checks passed and the
# silent run was silent; 1 otherwise; 77 (skipped) when Xvfb, ImageMagick's
# import or the game's XTest support is missing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
out="${2:-$build/window-play}"
game="$build/app/jewelry"
orders="${WINDOW_PLAY_ORDERS:-2}"
sets="${WINDOW_PLAY_SETS:-en:720x1280 ru:720x1280 en:1280x720 ru:1280x720}"
jobs="${WINDOW_PLAY_JOBS:-2}"
silent="${WINDOW_PLAY_SILENT:-1}"
seed=7

skip() {
    echo "window-play: skipped: $1"
    exit 77
}
command -v Xvfb > /dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
command -v import > /dev/null || skip "ImageMagick's import is not installed (apt-get install imagemagick)"
[[ -x "$game" ]] || { echo "window-play: no game at $game (build first)" >&2; exit 1; }
"$game" --help | grep -q -- "--xtest" || skip "the game has no --xtest"

rm -rf "$out"
mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/window-play.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Seconds after a step begins at which its pictures are taken: the client
# has walked in; lines are being cut; the polish hint before the first rub
# and the stone half polished; the metal picker, the slider held and the
# pour; the stone in the ring; the payout and the coins on their way.
declare -A shots=(
    [order]="2.0"
    [cut]="3.0"
    [polish]="0.4 4.0"
    [melting]="1.0 4.5 9.0"
    [insert]="1.5"
    [final]="1.2 2.6"
)

# Starts Xvfb with a screen of $1 (WxH) on a free display; sets xpid and xdisplay.
start_x() {
    local size="$1" fifo="$work/displayfd.$BASHPID"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$fifo" > /dev/null 2>&1 &
    xpid=$!
    read -r -t 10 xdisplay < "$fifo" || { echo "window-play: Xvfb did not start" >&2; return 1; }
    rm -f "$fifo"
    xdisplay=":$xdisplay"
}

# Reads the game's log lines, stamps them with the wall clock, and takes the
# pictures of each step from the X server.
watch_log() {
    local dir="$1" display="$2" line order step
    declare -A seen=()
    while IFS= read -r line; do
        printf '%s %s\n' "$EPOCHREALTIME" "$line" >> "$dir/stamped.log"
        [[ "$line" =~ autoplay:\ order\ ([0-9]+)\ step\ ([a-z]+)\ at\ frame ]] || continue
        order="${BASH_REMATCH[1]}"
        step="${BASH_REMATCH[2]}"
        # An order's steps count from its order screen (a stale step can show
        # for a frame as the screen loads), each once.
        [[ "$step" == order || -n "${seen[$order-order]:-}" ]] || continue
        [[ -z "${seen[$order-$step]:-}" ]] || continue
        seen[$order-$step]=1
        local n=0 t
        for t in ${shots[$step]:-}; do
            n=$((n + 1))
            (sleep "$t"; import -display "$display" -window root "$dir/o$order-$step-$n.png" 2> /dev/null || true) &
        done
    done
}

# Plays one set; writes $dir/report.txt and returns non-zero on a failure.
play_set() {
    local lang="$1" size="$2" dir="$out/$1-$2" data
    mkdir -p "$dir"
    data="$work/data-$lang-$size"
    start_x "$size" || return 1
    local rec="$work/audio-$lang-$size.raw" cues="$dir/sound-cues.txt" status=0
    DISPLAY="$xdisplay" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$rec" \
        LANGUAGE="$lang" "$game" --autoplay "$orders" --xtest --seed "$seed" \
        --size "$size" --data-dir "$data" --sound-cues "$cues" \
        > "$dir/orders.txt" 2> >(watch_log "$dir" "$xdisplay") &
    local pid=$! started=$SECONDS
    # Every order within its time, then the idle order screen is watched.
    while (($(grep -c '^order ' "$dir/orders.txt" || true) < orders)); do
        if ! kill -0 "$pid" 2> /dev/null || ((SECONDS - started > 90 * orders)); then
            echo "window-play: $lang $size: only $(grep -c '^order ' "$dir/orders.txt" || true) of $orders orders" >&2
            status=1
            break
        fi
        sleep 0.5
    done
    local cpu="-"
    if ((status == 0)); then
        sleep 2
        import -display "$xdisplay" -window root "$dir/idle.png" 2> /dev/null || true
        cpu="$(top -b -n 2 -d 3 -p "$pid" | awk -v p="$pid" '$1 == p { c = $9 } END { print c }')"
    fi
    kill -TERM "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    kill "$xpid" 2> /dev/null || true
    wait "$xpid" 2> /dev/null || true
    sleep 0.3  # the log watcher's last lines and pictures
    {
        echo "== $lang $size: $(grep -c '^order ' "$dir/orders.txt" || true) of $orders orders"
        sed 's/^/  /' "$dir/orders.txt"
        echo "  idle screen CPU (top, 3 s): ${cpu}%"
        grep -o 'frame times over .*' "$dir/stamped.log" | sed 's/^/  /' || true
        grep -o -- '--xtest: .*' "$dir/stamped.log" | sed 's/^/  /' || true
        echo "  errors logged: $(grep -c '\[Error\]' "$dir/stamped.log" || true)"
        echo "  pictures: $(ls "$dir" | grep -c '\.png$')"
    } > "$dir/report.txt"
    # A recording that fails its checks is kept beside the report.
    if python3 "$root/scripts/window-play-sound.py" --recording "$rec" --cues "$cues" --log "$dir/stamped.log" \
        >> "$dir/report.txt"; then
        rm -f "$rec"
    else
        status=1
        mv "$rec" "$dir/sound.raw"
    fi
    return "$status"
}

# A short run with sounds_enabled stored off: the recording must be silent.
silent_run() {
    local dir="$out/sounds-off" data="$work/data-silent"
    mkdir -p "$dir" "$data"
    python3 - "$data/prefs.db" << 'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)")
db.execute("INSERT INTO prefs VALUES ('sounds_enabled', 'int', 0)")
db.commit()
EOF
    start_x 720x1280 || return 1
    local rec="$work/audio-silent.raw"
    DISPLAY="$xdisplay" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$rec" LANGUAGE=en \
        timeout -s TERM 25 "$game" --autoplay 1 --xtest --seed "$seed" --data-dir "$data" \
        --sound-cues "$dir/sound-cues.txt" > "$dir/orders.txt" 2> "$dir/game.log" || true
    kill "$xpid" 2> /dev/null || true
    wait "$xpid" 2> /dev/null || true
    python3 "$root/scripts/window-play-sound.py" --recording "$rec" --cues "$dir/sound-cues.txt" --expect-silence \
        > "$dir/report.txt"
    local status=$?
    rm -f "$rec"
    return "$status"
}

failed=0
running=0
# The silent run plays beside the sets.
if [[ "$silent" == 1 ]]; then
    silent_run &
    running=1
fi
for s in $sets; do
    play_set "${s%%:*}" "${s#*:}" &
    running=$((running + 1))
    if ((running >= jobs)); then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
done

{
    echo "Window play: $orders orders per set, seed $seed, XTest input into an Xvfb window"
    for s in $sets; do cat "$out/${s%%:*}-${s#*:}/report.txt" 2> /dev/null || echo "== $s: no report"; done
    [[ "$silent" == 1 ]] && { echo "== sounds_enabled off"; sed 's/^/  /' "$out/sounds-off/report.txt"; }
    echo "result: $([[ $failed == 0 ]] && echo pass || echo FAIL)"
} > "$out/report.txt"
cat "$out/report.txt"
exit "$failed"
