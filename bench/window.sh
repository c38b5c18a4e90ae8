#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window at rest: how soon wren_relay shows its first frame, and how much processor time
# the window uses idle on its home screen, on each tab, under an X server of its own (Xvfb,
# software rendering), inside private network namespaces (nothing leaves the machine).
#
#   bench/window.sh [ROUNDS]     (default 3 starts of wren_relay after one warm-up start)
#
# Environment: PEBBLECAST_BUILD_DIR (default build), BENCH_TMP (default /tmp), IDLE_SECONDS
# (default 30). Needs the targets wren_relay, gui_home and pebblecast.
# The first frame is timed from just before the program is started to the moment it logs that
# its first frame is on screen (QT_LOGGING_RULES turns that line on). Idle is the process's
# user plus system time over IDLE_SECONDS, after the tab has been in place for 3 s, as a share
# of one core: on the Receive tab, on the Send tab with no peer, and on the Send tab with one
# peer announcing itself from a second namespace across a veth pair.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=${PEBBLECAST_BUILD_DIR:-$root/build}
idle_seconds=${IDLE_SECONDS:-30}

source "$root/bench/common.sh"
enter_private_network "$0" "$rounds" PEBBLECAST_BUILD_DIR="$build" IDLE_SECONDS="$idle_seconds"

cli=$build/src/cli/pebblecast
for program in "$build/bin/wren_relay" "$build/bin/gui_home" "$cli"; do
    [ -x "$program" ] || { echo "missing $program (build wren_relay, gui_home and pebblecast)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "missing Xvfb (run scripts/setup)" >&2; exit 1; }

work=$(mktemp -d "${BENCH_TMP:-/tmp}/pebblecast-window-bench.XXXXXX")
mkdir -p "$work/log"
cleanup() {
    drop_namespaces
    [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Ended by a signal (a time limit, Ctrl+C), the run still removes its namespaces.
trap 'exit 1' INT TERM
make_namespaces
start_display
hz=$(getconf CLK_TCK)

# Runs the rest of the line as a user with a home of their own, $1, who has seen the
# onboarding pages, in namespace $ns_a. It takes the shell's place, so that a background call
# leaves the program's own process id in $!.
as_window_user() {
    local home=$1
    shift
    rm -rf "$home" && mkdir -p "$home/.config/Pebblecast"
    printf '[General]\nonboarding_seen=true\n' >"$home/.config/Pebblecast/Pebblecast.conf"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        QT_QPA_PLATFORM=xcb exec ip netns exec "$ns_a" "$@"
}

# Milliseconds from just before wren_relay starts to its first frame on screen.
first_frame() {
    local start pid frame
    start=$(date +%s%3N)
    QT_LOGGING_RULES="pebblecast.host.timing.debug=true" \
        as_window_user "$work/frame-home" "$build/bin/wren_relay" >"$work/log/frame.out" 2>&1 &
    pid=$!
    wait_for_line "$work/log/frame.out" 'First frame at' || fail "wren_relay showed no frame"
    kill "$pid" && wait "$pid" || true
    frame=$(awk '/First frame at/ { print $(NF - 4) }' "$work/log/frame.out")
    echo $((frame - start))
}

# Share of one core, in per cent, that the window uses idle on tab $1 (receive, send, peers).
idle_share() {
    local pid before after start end
    as_window_user "$work/idle-home" "$build/bin/gui_home" "$1" >"$work/log/idle.out" 2>&1 &
    pid=$!
    wait_for_line "$work/log/idle.out" '^Ready$' || fail "the window's $1 tab was not ready"
    sleep 3
    before=$(cpu_ticks "$pid") start=$(now)
    sleep "$idle_seconds"
    after=$(cpu_ticks "$pid") end=$(now)
    kill "$pid" && wait "$pid" || true
    calc "($after - $before) / $hz / ($end - $start) * 100"
}

declare -a frames
for round in $(seq 0 "$rounds"); do
    ms=$(first_frame)
    ((round == 0)) && continue
    echo "round $round: first frame after $ms ms"
    frames+=("$ms")
done
echo "first frame: $(printf '%s\n' "${frames[@]}" | median) ms (median of $rounds starts)"

# Assigned before printed, so that a window that fails ends the run.
share=$(idle_share receive)
printf 'idle, Receive tab: %.2f %% of one core\n' "$share"
share=$(idle_share send)
printf 'idle, Send tab, no peer: %.2f %% of one core\n' "$share"
# A receiver in the second namespace announces itself to the window across the veth pair.
HOME=$work/peer-home XDG_CONFIG_HOME=$work/peer-home/.config ip netns exec "$ns_b" \
    "$cli" receive --name bench-peer --dir "$work/peer-out" >"$work/log/peer.out" 2>&1 &
peer=$!
share=$(idle_share peers)
printf 'idle, Send tab, one peer: %.2f %% of one core\n' "$share"
kill "$peer" && wait "$peer" || true
