#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window on its Send tab on a busy network: how much processor time it uses while DEVICES
# devices announce themselves, all ready to receive. RECEIVERS of them are real headless
# receivers (`pebblecast receive`), each in a network namespace of its own; the rest come from
# one more namespace that sends a beacon for each of them at the real interval, each with an
# id of its own (bench/beacon_crowd), since the kernel here fits about 250 namespaces. All of
# them, and the window's namespace, hang on one bridge inside a private network namespace:
# nothing leaves the machine.
#
#   bench/busy_network.sh [ROUNDS]     (default 5 starts of the window)
#
# Environment: DEVICES (default 1000), RECEIVERS (default 200, at most 240), IDLE_SECONDS
# (default 30), SETTLE_SECONDS (default 10: from the tab's first device to the measurement, so
# that every device has been heard), PEBBLECAST_BUILD_DIR (default build), BENCH_TMP (default
# /tmp). Needs the targets gui_home, pebblecast and beacon_crowd, Xvfb, and root.
# Each round starts the window afresh (a new process, so whatever differs from one start to the
# next shows) and prints the share of one core that the window process used, user plus system
# time from /proc/PID/stat over IDLE_SECONDS, and how many devices its Send tab listed. The
# last line is the median over the rounds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
build=${PEBBLECAST_BUILD_DIR:-$root/build}
devices=${DEVICES:-1000}
receivers=${RECEIVERS:-200}
idle_seconds=${IDLE_SECONDS:-30}
settle_seconds=${SETTLE_SECONDS:-10}

source "$root/bench/common.sh"
enter_private_network "$0" "$rounds" PEBBLECAST_BUILD_DIR="$build" DEVICES="$devices" \
    RECEIVERS="$receivers" IDLE_SECONDS="$idle_seconds" SETTLE_SECONDS="$settle_seconds"

cli=$build/src/cli/pebblecast
window=$build/bin/gui_home
crowd=$build/bench/beacon_crowd
for program in "$cli" "$window" "$crowd"; do
    [ -x "$program" ] || { echo "missing $program (build gui_home, pebblecast and beacon_crowd)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "missing Xvfb (run scripts/setup)" >&2; exit 1; }
((receivers <= 240 && receivers <= devices)) || { echo "RECEIVERS must be at most 240 and DEVICES" >&2; exit 1; }

work=$(mktemp -d "${BENCH_TMP:-/tmp}/pebblecast-busy-bench.XXXXXX")
mkdir -p "$work/log"
prefix=pcbusy-$$
net=10.214.0
namespaces=()
cleanup() {
    local pid
    for pid in $(jobs -p); do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    local ns
    for ns in "${namespaces[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
    [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The bridge that every namespace hangs on, in this private namespace.
ip link add hub type bridge
ip link set hub up
# Namespace $1 on the bridge, with the address $net.$2 on its eth0.
join_hub() {
    local ns=$1 host=$2
    ip netns add "$ns"
    namespaces+=("$ns")
    ip link add "p$host" type veth peer name eth0 netns "$ns"
    ip link set "p$host" master hub up
    ip -n "$ns" addr add "$net.$host/24" broadcast "$net.255" dev eth0
    ip -n "$ns" link set lo up
    ip -n "$ns" link set eth0 up
}

join_hub "$prefix-w" 1
join_hub "$prefix-c" 2
for i in $(seq 1 "$receivers"); do
    ns=$prefix-r$i
    join_hub "$ns" $((i + 10))
    home=$work/r$i
    mkdir -p "$home"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        ip netns exec "$ns" "$cli" receive --dir "$home/in" >"$work/log/r$i.out" 2>&1 &
done
ip netns exec "$prefix-c" "$crowd" --count $((devices - receivers)) --first 1 --to "$net.255" \
    --ip "$net.2" >"$work/log/crowd.out" 2>&1 &
start_display
hz=$(getconf CLK_TCK)

# The window, a user's of their own who has seen the onboarding pages, on its Send tab; prints
# its share of one core and how many devices it listed.
measure() {
    local home=$work/window pid before after start end
    rm -rf "$home" && mkdir -p "$home/.config/Pebblecast"
    printf '[General]\nonboarding_seen=true\n' >"$home/.config/Pebblecast/Pebblecast.conf"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        QT_QPA_PLATFORM=xcb ip netns exec "$prefix-w" "$window" peers $((settle_seconds + idle_seconds + 1)) >"$work/log/window.out" 2>&1 &
    pid=$!
    wait_for_line "$work/log/window.out" '^Ready$' || fail "the window listed no device"
    sleep "$settle_seconds"
    before=$(cpu_ticks "$pid") start=$(now)
    sleep "$idle_seconds"
    after=$(cpu_ticks "$pid") end=$(now)
    wait_for_line "$work/log/window.out" '^Listed ' || fail "the window did not tell its count"
    kill "$pid" && wait "$pid" || true
    echo "$(calc "($after - $before) / $hz / ($end - $start) * 100")" \
        "$(awk '/^Listed / { print $2 }' "$work/log/window.out")"
}

echo "$devices devices announcing ($receivers receivers in namespaces of their own, the rest from one)"
declare -a shares
for round in $(seq 1 "$rounds"); do
    read -r share listed < <(measure)
    printf 'start %d: %.2f %% of one core, %d devices listed\n' "$round" "$share" "$listed"
    shares+=("$share")
done
printf 'median: %.2f %% of one core over %d starts\n' \
    "$(printf '%s\n' "${shares[@]}" | median)" "$rounds"
