#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Throughput of a receive with the window's receive screen open, against the headless
# `pebblecast receive`, in one run, inside a private network namespace (nothing leaves the
# machine; the window's discovery beacons stay inside it).
#
#   bench/receive_screen.sh [ROUNDS]     (default 3 rounds after one warm-up round)
#
# Environment: PEBBLECAST_BUILD_DIR (default build), BENCH_TMP (default /tmp), BIG_MIB (2048).
# SMALL_FILES=N sends N files of 4 KiB instead of one big file, and reports files per second.
# Each window round also prints the share of its time that the window's main thread was busy.
# One round runs each receiver once, in turn; the figures are medians over the rounds. The
# window's time runs from the moment its Accept button is pressed (before that the sender waits
# for the user), the headless receiver's from the start of the send (it accepts at once); both
# end when the sender exits, which is when the receiver has confirmed every byte written. The
# receivers' own exit is not counted.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=${PEBBLECAST_BUILD_DIR:-$root/build}
big_mib=${BIG_MIB:-2048}
small_files=${SMALL_FILES:-0}

source "$root/bench/common.sh"
enter_private_network "$0" "$rounds" PEBBLECAST_BUILD_DIR="$build" BIG_MIB="$big_mib" \
    SMALL_FILES="$small_files"

cli=$build/src/cli/pebblecast
window=$build/bin/gui_receiver
for program in "$cli" "$window"; do
    [ -x "$program" ] || { echo "missing $program (build the targets pebblecast and gui_receiver)" >&2; exit 1; }
done
command -v ss >/dev/null || { echo "missing ss (iproute2)" >&2; exit 1; }

work=$(mktemp -d "${BENCH_TMP:-/tmp}/pebblecast-screen-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/cli-home" "$work/log"
# What is sent: one big file, or a folder of small files (sent as its files).
if ((small_files > 0)); then
    big=$work/src/small
    echo "Preparing $small_files files of 4 KiB in $work ..."
    mkdir -p "$big"
    head -c $((small_files * 4096)) /dev/urandom | (cd "$big" && split -a 6 -d -b 4096 - f)
    unit=files
    amount=$small_files
else
    big=$work/src/big.bin
    echo "Preparing a ${big_mib} MiB file in $work ..."
    head -c $((big_mib * 1024 * 1024)) /dev/urandom >"$big"
    unit=MiB
    amount=$(calc "$(stat -c %s "$big") / 1048576")
fi
# Whether what arrived in folder $1 is what was sent.
same() {
    if ((small_files > 0)); then
        diff -rq "$1" "$big" >/dev/null
    else
        cmp -s "$1/big.bin" "$big"
    fi
}

send() { # $1 = port
    HOME=$work/cli-home XDG_CONFIG_HOME=$work/cli-home/.config \
        "$cli" send --to "127.0.0.1:$1" --name bench-sender "$big" >/dev/null 2>"$work/log/send.err" \
        || fail "pebblecast send failed"
}

# Each send starts settled (see settle), and each run removes what it received once checked.
port=47100
run_headless() {
    port=$((port + 1))
    rm -rf "$work/out"
    HOME=$work/cli-home XDG_CONFIG_HOME=$work/cli-home/.config \
        "$cli" receive --once --yes --dir "$work/out" --port "$port" --name bench-receiver \
        >"$work/log/recv.out" 2>"$work/log/recv.err" &
    local receiver=$! start
    wait_listening "$port"
    settle
    start=$(now)
    send "$port"
    seconds=$(calc "$(now) - $start")
    wait "$receiver" || fail "pebblecast receive failed"
    same "$work/out" || fail "the headless receiver's files differ"
    rm -rf "$work/out"
}

# The window listens on the program's own port; a new home each time, so its save folder is
# empty and the file keeps its name.
run_window() {
    local home=$work/window-home
    rm -rf "$home" && mkdir -p "$home"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        QT_QPA_PLATFORM=offscreen "$window" 120000 >"$work/log/window.out" 2>"$work/log/window.err" &
    local receiver=$!
    # Requests are answered from the home screen, which follows the splash; a user sends once
    # it has faded in.
    for _ in $(seq 1 600); do
        grep -qx "Home" "$work/log/window.out" && break
        sleep 0.05
    done
    sleep 1
    settle
    send 45679
    local end accepted
    end=$(now)
    wait "$receiver" || fail "the window did not finish"
    accepted=$(awk '$1 == "Accepted" { print $2 }' "$work/log/window.out")
    seconds=$(calc "$end - $accepted")
    grep -qx "Transfer Complete" "$work/log/window.out" || fail "the window did not complete"
    same "$home/Documents/WrenRelay/received" || fail "the window's files differ"
    busy=$(awk '$1 == "MainThreadBusy" { print $2 }' "$work/log/window.err")
    rm -rf "$home"
}

declare -a t_headless t_window
for round in $(seq 0 "$rounds"); do
    run_headless
    th=$seconds
    run_window
    tw=$seconds
    if ((round == 0)); then
        echo "warm-up done"
        continue
    fi
    printf 'round %d: headless %.2fs (%.0f %s/s)  window %.2fs (%.0f %s/s, main thread busy %.0f%%)\n' \
        "$round" "$th" "$(calc "$amount / $th")" "$unit" "$tw" "$(calc "$amount / $tw")" "$unit" \
        "$(calc "$busy * 100")"
    t_headless+=("$th") t_window+=("$tw")
done

med() { printf '%s\n' "$@" | median; }
m_h=$(med "${t_headless[@]}") m_w=$(med "${t_window[@]}")
echo
echo "Medians over $rounds rounds ($(basename "$big"), $amount $unit over loopback):"
printf '  pebblecast receive (headless)  %8.1f %s/s\n' "$(calc "$amount / $m_h")" "$unit"
printf '  window, receive screen open    %8.1f %s/s\n' "$(calc "$amount / $m_w")" "$unit"
printf '  window / headless  %.2f  (goal >= 0.95)\n' "$(calc "$m_h / $m_w")"
