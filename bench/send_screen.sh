#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Throughput of a send of many small files from the window's send screen, against the same
# files sent by `pebblecast send`, to the same `pebblecast receive --yes`, in one run. Sender and
# receiver sit in two network namespaces joined by a veth pair, both inside a private one:
# nothing leaves the machine, and the window finds the receiver by its beacons as a user's would.
#
#   bench/send_screen.sh [ROUNDS]     (default 3 rounds after one warm-up round)
#
# Environment: PEBBLECAST_BUILD_DIR (default build), BENCH_TMP (default /tmp),
# SMALL_FILES (default 10000 files of 4 KiB).
# The window is started with the folder on its command line, taps the receiver's tile and the
# send button; its time runs from that tap to the moment it shows the batch's final title (it
# notices within 50 ms). The command's time runs from its start to its exit, which is when the
# receiver has confirmed every byte written; it includes the command's start and its walk of the
# folder, which the window has done before the tap (its user waits for the list). Each round runs each sender once, in turn, with a
# fresh receiver (`--once`) and fresh homes; the figures are medians over the rounds. Each
# window round also prints the share of its time that the window's main thread was busy.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=${PEBBLECAST_BUILD_DIR:-$root/build}
small_files=${SMALL_FILES:-10000}

source "$root/bench/common.sh"
enter_private_network "$0" "$rounds" PEBBLECAST_BUILD_DIR="$build" SMALL_FILES="$small_files"

cli=$build/src/cli/pebblecast
window=$build/bin/gui_sender
for program in "$cli" "$window"; do
    [ -x "$program" ] || { echo "missing $program (build the targets pebblecast and gui_sender)" >&2; exit 1; }
done
command -v ss >/dev/null || { echo "missing ss (iproute2)" >&2; exit 1; }

work=$(mktemp -d "${BENCH_TMP:-/tmp}/pebblecast-send-bench.XXXXXX")
# Two hosts: the receiver in $ns_a at 10.231.0.1, the senders in $ns_b.
ns_a=pcbench-$$-a ns_b=pcbench-$$-b
cleanup() {
    ip netns del "$ns_a" 2>/dev/null || true
    ip netns del "$ns_b" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
ip netns add "$ns_a"
ip netns add "$ns_b"
ip link add "pcb$$a" netns "$ns_a" type veth peer name "pcb$$b" netns "$ns_b"
for side in a b; do
    ns=ns_$side
    address=$([ $side = a ] && echo 10.231.0.1 || echo 10.231.0.2)
    ip -n "${!ns}" addr add "$address/24" broadcast 10.231.0.255 dev "pcb$$$side"
    ip -n "${!ns}" link set lo up
    ip -n "${!ns}" link set "pcb$$$side" up
    ip -n "${!ns}" route add default dev "pcb$$$side"
done

small=$work/src/small
mkdir -p "$small" "$work/log"
echo "Preparing $small_files files of 4 KiB in $work ..."
head -c $((small_files * 4096)) /dev/urandom | (cd "$small" && split -a 6 -d -b 4096 - f)

# Each side keeps its settings and history in a fresh home of its own, as on two machines.
as_host() { # $1 = namespace, $2 = home; then the command
    local ns=$1 home=$2
    shift 2
    rm -rf "$home" && mkdir -p "$home"
    ip netns exec "$ns" env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" "$@"
}

receiver=
start_receiver() {
    rm -rf "$work/out"
    as_host "$ns_a" "$work/recv-home" "$cli" receive --once --yes --dir "$work/out" \
        --name bench-receiver >"$work/log/recv.out" 2>"$work/log/recv.err" &
    receiver=$!
    wait_listening 45679 "$ns_a"
}
finish_receiver() { # $1 = who sent
    wait "$receiver" || fail "pebblecast receive failed after $1"
    # Both send the folder as a folder: the window to a receiver that announces folders, the
    # command line because it is told to.
    diff -rq "$work/out/small" "$small" >/dev/null || fail "the files $1 sent differ"
    rm -rf "$work/out" "$work/recv-home" "$work/send-home"
}

run_cli() {
    start_receiver
    settle
    local start
    start=$(now)
    as_host "$ns_b" "$work/send-home" "$cli" send --to 10.231.0.1:45679 --name bench-sender \
        --keep-folders "$small" >/dev/null 2>"$work/log/send.err" || fail "pebblecast send failed"
    seconds=$(calc "$(now) - $start")
    finish_receiver "pebblecast send"
}

run_window() {
    start_receiver
    settle
    as_host "$ns_b" "$work/send-home" env QT_QPA_PLATFORM=offscreen "$window" 600000 1 send "$small" >"$work/log/window.out" 2>"$work/log/window.err" \
        || fail "the window did not finish"
    grep -qx "Transfer Complete" "$work/log/window.out" || fail "the window did not complete"
    local tapped ended
    tapped=$(awk '$1 == "Tapped" { print $2 }' "$work/log/window.err")
    ended=$(awk '$1 == "Ended" { print $2 }' "$work/log/window.err")
    busy=$(awk '$1 == "MainThreadBusy" { print $2 }' "$work/log/window.err")
    seconds=$(calc "$ended - $tapped")
    finish_receiver "the window"
}

declare -a t_cli t_window
for round in $(seq 0 "$rounds"); do
    run_cli
    tc=$seconds
    run_window
    tw=$seconds
    if ((round == 0)); then
        echo "warm-up done"
        continue
    fi
    printf 'round %d: pebblecast send %.2fs (%.0f files/s)  window %.2fs (%.0f files/s, main thread busy %.0f%%)\n' \
        "$round" "$tc" "$(calc "$small_files / $tc")" "$tw" "$(calc "$small_files / $tw")" \
        "$(calc "$busy * 100")"
    t_cli+=("$tc") t_window+=("$tw")
done

med() { printf '%s\n' "$@" | median; }
m_c=$(med "${t_cli[@]}") m_w=$(med "${t_window[@]}")
echo
echo "Medians over $rounds rounds ($small_files files of 4 KiB over a veth pair):"
printf '  pebblecast send            %8.1f files/s\n' "$(calc "$small_files / $m_c")"
printf '  window, send screen        %8.1f files/s\n' "$(calc "$small_files / $m_w")"
printf '  window / pebblecast send  %.2f  (goal >= 0.8)\n' "$(calc "$m_c / $m_w")"
