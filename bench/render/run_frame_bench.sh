#!/bin/sh
# The frame benchmark twice: Mesa's rasteriser on two threads pinned to two
# CPUs (a phone-like budget), then on all cores; then one order profiled on
# two CPUs (every draw timed alone and its pixels counted: the overdraw per
# step and the costliest draws). `frame_bench N --slowest K` also prints each
# step's K slowest frames and what they were made of.
#   bench/render/run_frame_bench.sh [build folder] [orders]
build=${1:-build/release}
orders=${2:-3}
LP_NUM_THREADS=2 taskset -c 0,1 "$build/bench/render/frame_bench" "$orders"
echo
"$build/bench/render/frame_bench" "$orders"
echo
LP_NUM_THREADS=2 taskset -c 0,1 "$build/bench/render/frame_bench" 1 --profile
