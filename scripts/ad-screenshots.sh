#!/usr/bin/env bash
# Pictures of the sandbox ads in play, made by the autoplay bot under Xvfb:
# docs/ad-rewarded-cut.png (a rewarded video over the cut step, asked for
# by a rewarded contour of the picker), docs/ad-claim.png (the final
# screen's x3 claim under the order's total, just before the bot presses it)
# and docs/ad-tripled-payout.png (the coin counter of the next order, which
# holds the tripled total).
#
# The second order of an autoplay run takes both ads. A first run logs the
# frame at which each ad appears; each picture is a fresh run of the same
# order stopped a little after it.
#
#   scripts/ad-screenshots.sh [build folder]   (default: build/release)
set -euo pipefail

source "$(dirname "$0")/screenshot-common.sh" "ad-screenshots" "${1:-}"

frame_of() {  # the frame of the first log line matching $1 in the probe run
    grep -o "$1 at frame [0-9]*" "$work/probe.log" | head -n 1 | grep -o '[0-9]*$' || true
}

rm -rf "$work/probe"
run --headless --autoplay 3 --seed "$seed" --data-dir "$work/probe" > "$work/probe.log" 2>&1
cut_ad="$(frame_of "autoplay: order 2 ad in the cut step")"
final_ad="$(frame_of "autoplay: order 2 ad in the final step")"
next_order="$(frame_of "autoplay: order 3 step order")"
if [[ -z "$cut_ad" || -z "$final_ad" ]]; then
    echo "ad-screenshots: the second order showed no rewarded ad (see $work/probe.log)" >&2
    trap - EXIT
    exit 1
fi
# The picture of the payout is taken on the coin counter of the next order,
# which counts up to the tripled total; the run is a third order long then.
shots=("rewarded-cut:$((cut_ad + 90)):2" "claim:$((final_ad - 2)):2")
[[ -n "$next_order" ]] && shots+=("tripled-payout:$((next_order + ${PAYOUT_AFTER:-40})):3")
for shot in "${shots[@]}"; do
    IFS=: read -r name frames orders <<< "$shot"
    rm -rf "$work/run"
    run --headless --autoplay "$orders" --seed "$seed" --data-dir "$work/run" --frames "$frames" \
        --screenshot "$out/ad-$name.png" > /dev/null 2>&1
    echo "docs/ad-$name.png (frame $frames)"
done
