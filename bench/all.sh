#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every speed goal measured in one run, side by side with its reference, inside private network
# namespaces so that nothing (discovery beacons included) leaves the machine:
#   - 10,000 files of 4 KiB, pebblecast to pebblecast on loopback, against tar | nc;
#   - 100,000 files of 1 KiB the same way, with the peak memory of each side;
#   - one 2 GiB file from tmpfs into tmpfs against one iperf3 stream of the same size (memory to
#     memory), and the processor seconds per GiB of both ends against iperf3's;
#   - the same 2 GiB across a veth pair between two namespaces, against iperf3 across that pair;
#   - 10,000 files of 4 KiB into the window with its receive screen open against the headless
#     receiver (bench/receive_screen.sh);
#   - the window idle on its home screen, and its first frame (bench/window.sh).
# It prints one table and draws it as a chart, docs/bench/all.svg, for docs/benchmarks.md
# (bench/chart.sh); a quicker run (smaller sizes below) draws it under BENCH_TMP instead.
#
#   bench/all.sh [ROUNDS]          (default 3 rounds after one warm-up round)
#
# Environment, for a quicker run: SMALL_COUNT (10000), MANY_COUNT (100000), BIG_MIB (2048),
# IDLE_SECONDS (30); PEBBLECAST_BUILD_DIR (build), BENCH_TMP (/tmp). Needs the targets
# pebblecast, wren_relay, gui_receiver and gui_home, and root for the namespaces.
# One round runs every contender once, in turn, so that the machine's swings hit all of them;
# the figures are medians over the rounds. Only ratios from one run mean anything here.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=${PEBBLECAST_BUILD_DIR:-$root/build}
bin=$build/src/cli/pebblecast
big_mib=${BIG_MIB:-2048}
small_count=${SMALL_COUNT:-10000}
many_count=${MANY_COUNT:-100000}
idle_seconds=${IDLE_SECONDS:-30}

source "$root/bench/common.sh"
enter_private_network "$0" "$rounds" PEBBLECAST_BUILD_DIR="$build" BIG_MIB="$big_mib" \
    SMALL_COUNT="$small_count" MANY_COUNT="$many_count" IDLE_SECONDS="$idle_seconds"

[ -x "$bin" ] || { echo "no pebblecast binary at $bin (run scripts/build)" >&2; exit 1; }
for tool in nc iperf3 tar ss gnuplot Xvfb /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d "${BENCH_TMP:-/tmp}/pebblecast-bench.XXXXXX")
# The big file goes from tmpfs into tmpfs, so that no disk stands in its way.
shm=$(mktemp -d /dev/shm/pebblecast-bench.XXXXXX)
cleanup() {
    drop_namespaces
    rm -rf "$work" "$shm"
}
trap cleanup EXIT
# Ended by a signal (a time limit, Ctrl+C), the run still removes its namespaces.
trap 'exit 1' INT TERM
make_namespaces

port=47000
big=$shm/src/big.bin
small=$work/src/small
many=$work/src/many
mkdir -p "$shm/src" "$small" "$many" "$work/log"

echo "Preparing a ${big_mib} MiB file, $small_count files of 4 KiB and $many_count of 1 KiB ..."
head -c $((big_mib * 1024 * 1024)) /dev/urandom >"$big"
head -c $((small_count * 4096)) /dev/urandom | split -a 6 -d -b 4096 - "$small/f"
head -c $((many_count * 1024)) /dev/urandom | split -a 6 -d -b 1024 - "$many/f"
big_bytes=$(stat -c %s "$big")

across_veth() { recv_ns=$ns_b send_ns=$ns_a to=$addr_b; }

# iperf3 sends the same number of bytes from memory, in one stream; its time is the receiver's
# rate.
run_iperf3() {
    port=$((port + 1))
    in_namespace "$recv_ns" /usr/bin/time -v -o "$work/log/iperfs.time" \
        iperf3 -s -1 -p "$port" >/dev/null &
    local server=$! mbits
    wait_listening "$port" "$recv_ns"
    settle
    mbits=$(in_namespace "$send_ns" /usr/bin/time -v -o "$work/log/iperfc.time" \
        iperf3 -c "$to" -p "$port" -P 1 -n "$big_bytes" -f m \
        | awk '/receiver/ { for (i = 1; i <= NF; i++) if ($i == "Mbits/sec") print $(i - 1) }')
    wait "$server" || fail "iperf3 failed"
    seconds=$(calc "$big_bytes * 8 / ($mbits * 1000000)")
    cpu=$(calc "$(cpu_seconds "$work/log/iperfs.time") + $(cpu_seconds "$work/log/iperfc.time")")
}

declare -a t_small t_small_tar t_many t_many_tar rss_many t_big t_big_ip cpu_big cpu_big_ip \
    t_veth t_veth_ip
for round in $(seq 0 "$rounds"); do
    loopback
    out=$work/out
    run_pebblecast "$small"
    [ "$(count_files "$out")" -eq "$small_count" ] || fail "small files missing"
    a=$seconds
    run_tar_nc "$small"
    b=$seconds
    run_pebblecast "$many"
    [ "$(count_files "$out")" -eq "$many_count" ] || fail "many files missing"
    c=$seconds m=$(printf '%s\n' "$sender_rss" "$receiver_rss" | sort -g | tail -1)
    run_tar_nc "$many"
    d=$seconds
    rm -rf "$out"
    out=$shm/out
    run_pebblecast "$big"
    cmp -s "$out/big.bin" "$big" || fail "the received big file differs"
    rm -rf "$out"
    e=$seconds ce=$cpu
    run_iperf3
    f=$seconds cf=$cpu
    across_veth
    run_pebblecast "$big"
    cmp -s "$out/big.bin" "$big" || fail "the big file received across the veth pair differs"
    rm -rf "$out"
    g=$seconds
    run_iperf3
    h=$seconds
    if ((round == 0)); then
        echo "warm-up done"
        continue
    fi
    printf 'round %d: %d x 4 KiB %.2fs, tar|nc %.2fs; %d x 1 KiB %.2fs, tar|nc %.2fs;' \
        "$round" "$small_count" "$a" "$b" "$many_count" "$c" "$d"
    printf ' big %.2fs (%.2f cpu s), iperf3 %.2fs (%.2f cpu s); veth %.2fs, iperf3 %.2fs\n' \
        "$e" "$ce" "$f" "$cf" "$g" "$h"
    t_small+=("$a") t_small_tar+=("$b") t_many+=("$c") t_many_tar+=("$d") rss_many+=("$m")
    t_big+=("$e") cpu_big+=("$ce") t_big_ip+=("$f") cpu_big_ip+=("$cf") t_veth+=("$g") t_veth_ip+=("$h")
done

echo "The window receiving $small_count files of 4 KiB against the headless receiver ..."
SMALL_FILES=$small_count "$root/bench/receive_screen.sh" "$rounds" | tee "$work/log/screen.txt"
echo "The window at rest ..."
"$root/bench/window.sh" "$rounds" | tee "$work/log/window.txt"

med() { printf '%s\n' "$@" | median; }
max() { printf '%s\n' "$@" | sort -g | tail -1; }
gib=$(calc "$big_bytes / 1073741824")
mib_s() { calc "$big_bytes / $1 / 1048576"; }
# The figure after "label:" or "label" in a line of the scripts' output.
figure() {
    awk -v label="$2" 'index($0, label) == 1 {
        $0 = substr($0, length(label) + 1); sub(/^:? */, ""); print $1 + 0; exit }' "$1"
}
idle=$(awk -F': ' '/^idle, / { print $2 + 0 }' "$work/log/window.txt" | sort -g | tail -1)

# One row: case, pebblecast's figure, the reference's (or -), ratio (or -), goal as text,
# and the goal's kind and bound: "min R" (ratio >= R), "max R" (ratio <= R) or "under V" (the
# figure itself below V). Rows go to $work/table as tab-separated fields.
: >"$work/table"
row() { # case, unit, pebblecast, reference, goal kind, bound
    local ratio=- met score
    [ "$4" = - ] || ratio=$(calc "$3 / $4")
    case $5 in
        min) score=$(calc "$ratio / $6") ;;
        max) score=$(calc "$6 / $ratio") ;;
        under) score=$(calc "$6 / ($3 > 0.01 ? $3 : 0.01)") ;;
    esac
    met=$(awk -v s="$score" 'BEGIN { print (s >= 1) ? "yes" : "no" }')
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$ratio" "$5 $6" "$met" "$score" \
        >>"$work/table"
}
files_s() { calc "$1 / $(med "${@:2}")"; }
row "$small_count x 4 KiB, CLI to CLI (tar | nc)" files/s \
    "$(files_s "$small_count" "${t_small[@]}")" "$(files_s "$small_count" "${t_small_tar[@]}")" min 1.0
row "$many_count x 1 KiB, CLI to CLI (tar | nc)" files/s \
    "$(files_s "$many_count" "${t_many[@]}")" "$(files_s "$many_count" "${t_many_tar[@]}")" min 1.0
row "$many_count x 1 KiB, peak memory of a side" MiB "$(calc "$(max "${rss_many[@]}") / 1024")" - under 64
row "${big_mib} MiB into tmpfs (one iperf3 stream)" MiB/s \
    "$(mib_s "$(med "${t_big[@]}")")" "$(mib_s "$(med "${t_big_ip[@]}")")" min 0.9
row "same, processor s/GiB, both ends (iperf3)" s/GiB \
    "$(calc "$(med "${cpu_big[@]}") / $gib")" "$(calc "$(med "${cpu_big_ip[@]}") / $gib")" max 1.5
row "${big_mib} MiB across a veth pair (iperf3)" MiB/s \
    "$(mib_s "$(med "${t_veth[@]}")")" "$(mib_s "$(med "${t_veth_ip[@]}")")" min 0.9
row "$small_count x 4 KiB into the window (headless)" files/s \
    "$(figure "$work/log/screen.txt" "  window, receive screen open")" \
    "$(figure "$work/log/screen.txt" "  pebblecast receive (headless)")" min 0.95
row "window idle on the home screen, ${idle_seconds} s" "% of a core" "$idle" - under 1
row "window's first frame after start" ms "$(figure "$work/log/window.txt" "first frame")" - under 500

goal_text() { # kind bound
    case $1 in
        min) echo ">= $2 x" ;;
        max) echo "<= $2 x" ;;
        under) echo "< $2" ;;
    esac
}
echo
echo "Medians over $rounds rounds:"
echo "| Case | Unit | pebblecast | Reference | Ratio | Goal | Met |"
echo "|---|---|---|---|---|---|---|"
while IFS=$'\t' read -r name unit ours theirs ratio goal met _; do
    fmt() { [ "$1" = - ] && echo - || printf '%.*f' "$2" "$1"; }
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "${name//|/\\|}" "$unit" "$(fmt "$ours" 2)" \
        "$(fmt "$theirs" 2)" "$(fmt "$ratio" 2)" "$(goal_text $goal)" "$met"
done <"$work/table"

# The table beside its chart, from which bench/chart.sh draws it again. A run at the goals'
# sizes replaces the ones docs/benchmarks.md shows; a quicker run leaves them alone.
out=$root/docs/bench
[ "$small_count/$many_count/$big_mib/$idle_seconds" = 10000/100000/2048/30 ] ||
    out=${BENCH_TMP:-/tmp}/pebblecast-bench
mkdir -p "$out"
cp "$work/table" "$out/all.tsv"
"$root/bench/chart.sh" "$out/all.tsv" "$out/all.svg" \
    "pebblecast against its goals, one run of bench/all.sh (medians of $rounds rounds)"
echo
echo "Table and chart written to $out/all.tsv and $out/all.svg"
