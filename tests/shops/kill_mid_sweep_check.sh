#!/usr/bin/env bash
# A paid contour survives kill -9 in the middle of the shop's highlight sweep:
# the real game, with 600 coins in its store, opens the shop and presses buy;
# it is killed while the sweep runs (tiny frames make the sweep last a few
# seconds of real time); the store then holds the coins taken and the kept
# purchase, and the next start gives that contour exactly once.
#
#   kill_mid_sweep_check.sh GAME SQLITE3 DATA_FOLDER
set -u
game="$1" sqlite="$2" data="$3"
fail() { echo "kill_mid_sweep_check: $*" >&2; exit 1; }
stored() { "$sqlite" "$data/prefs.db" "SELECT value FROM prefs WHERE key = '$1'" 2>/dev/null; }

rm -rf "$data" && mkdir -p "$data"
"$game" --headless --frames 1 --seed 7 --data-dir "$data" > /dev/null 2>&1 || fail "the first start failed"
"$sqlite" "$data/prefs.db" "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('PlayerMoney', 'int', 600);"

# The shop button under the vibration button, then the buy button (720 x 1280).
cat > "$data/buy.txt" <<'SCRIPT'
wait 1s
press 656 1116
wait 2
release
wait 0.2s
press 360 130
wait 2
release
wait 100000s
SCRIPT
"$game" --headless --frame-time 0.0001 --seed 7 --data-dir "$data" --script "$data/buy.txt" > "$data/run1.log" 2>&1 &
pid=$!
for _ in $(seq 1 400); do
    [[ -n "$(stored shop_pending_contour)" ]] && break
    kill -0 "$pid" 2> /dev/null || fail "the game ended before the purchase: $(tail -5 "$data/run1.log")"
    sleep 0.05
done
kill -9 "$pid" 2> /dev/null
wait "$pid" 2> /dev/null
chosen="$(stored shop_pending_contour)"
[[ -n "$chosen" ]] || fail "no purchase was kept before the kill"
[[ "$(stored PlayerMoney)" == 100 ]] || fail "coins after the kill: $(stored PlayerMoney), expected 100"
owned="$(stored user_stones)"
[[ ",${owned:-0,1,2,3,4}," != *",$chosen,"* ]] || fail "contour $chosen owned before the sweep ended: $owned"

for run in 2 3; do
    "$game" --headless --frames 30 --seed 7 --data-dir "$data" > "$data/run$run.log" 2>&1 || fail "start $run failed"
    owned="$(stored user_stones)"
    count="$(tr ',' '\n' <<< "$owned" | grep -cx "$chosen")"
    [[ "$count" == 1 ]] || fail "after start $run contour $chosen is owned $count times: $owned"
    [[ -z "$(stored shop_pending_contour)" ]] || fail "the purchase is still kept after start $run"
    [[ "$(stored shapes_bought_count)" == 1 ]] || fail "shapes_bought_count $(stored shapes_bought_count) after start $run"
    [[ "$(stored PlayerMoney)" == 100 ]] || fail "coins $(stored PlayerMoney) after start $run"
done
echo "kill_mid_sweep_check: contour $chosen paid once, delivered once"
