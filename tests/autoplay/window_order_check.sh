#!/bin/sh
# Plays one order in a window and stops the game once the bot reports it:
# in a window the game goes on after the bot has played (the player takes
# over), so it never quits by itself. Prints the game's output for ctest.
# Usage: window_order_check.sh GAME DATA_DIR
game=$1 data=$2
rm -rf "$data" && mkdir -p "$data"
"$game" --autoplay 1 --seed 7 --data-dir "$data" >"$data/out.txt" 2>&1 &
pid=$!
i=0
while [ $i -lt 200 ] && kill -0 $pid 2>/dev/null && ! grep -q '^order 1:' "$data/out.txt"; do
    sleep 1
    i=$((i + 1))
done
kill $pid 2>/dev/null
wait $pid
cat "$data/out.txt"
