#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Many small files, pebblecast to pebblecast on loopback against tar | nc, alternating, into
# tmpfs, inside a private network namespace:
#   - 10,000 files of 4 KiB and 100,000 of 1 KiB: files per second, and the peak memory of each
#     side at 100,000;
#   - the system calls per file of each side, counted once by strace -c -f outside the timed
#     runs, against tar -c and tar -x.
#
#   bench/small_files.sh [ROUNDS]                 (default 3 rounds after one warm-up round)
#   taskset -c 0,1 bench/small_files.sh [ROUNDS]  (the same on two cores)
#
# Environment: SMALL_COUNT (10000), MANY_COUNT (100000), PEBBLECAST_BUILD_DIR (build),
# BENCH_TMP (/dev/shm). Only ratios from one run mean anything here.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=${PEBBLECAST_BUILD_DIR:-$root/build}
bin=$build/src/cli/pebblecast
small_count=${SMALL_COUNT:-10000}
many_count=${MANY_COUNT:-100000}
# What settle fills and frees before each timed run.
export BIG_MIB=${BIG_MIB:-1024}
export BENCH_TMP=${BENCH_TMP:-/dev/shm}

source "$root/bench/common.sh"
enter_private_network "$0" "$rounds" PEBBLECAST_BUILD_DIR="$build" SMALL_COUNT="$small_count" \
    MANY_COUNT="$many_count" BIG_MIB="$BIG_MIB"

[ -x "$bin" ] || { echo "no pebblecast binary at $bin (run scripts/build)" >&2; exit 1; }
for tool in nc tar ss strace /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d "$BENCH_TMP/pebblecast-small.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

port=48000
small=$work/src/small
many=$work/src/many
mkdir -p "$small" "$many" "$work/log"
echo "Preparing $small_count files of 4 KiB and $many_count of 1 KiB in $work ..."
head -c $((small_count * 4096)) /dev/urandom | split -a 6 -d -b 4096 - "$small/f"
head -c $((many_count * 1024)) /dev/urandom | split -a 6 -d -b 1024 - "$many/f"
loopback
out=$work/out
# In the clear, as tar | nc: what is measured is the files' way, not the encryption's.
send_options=(--plain)

declare -a t_small t_small_tar t_many t_many_tar rss_send rss_recv
for round in $(seq 0 "$rounds"); do
    run_pebblecast "$small"
    [ "$(count_files "$out")" -eq "$small_count" ] || fail "small files missing"
    a=$seconds
    run_tar_nc "$small"
    b=$seconds
    run_pebblecast "$many"
    [ "$(count_files "$out")" -eq "$many_count" ] || fail "many files missing"
    c=$seconds
    cmp -s "$out/f000123" "$many/f000123" || fail "a received file differs"
    run_tar_nc "$many"
    d=$seconds
    rm -rf "$out"
    if ((round == 0)); then
        echo "warm-up done"
        continue
    fi
    printf 'round %d: %d x 4 KiB %.2fs, tar|nc %.2fs; %d x 1 KiB %.2fs, tar|nc %.2fs; rss send %d recv %d KiB\n' \
        "$round" "$small_count" "$a" "$b" "$many_count" "$c" "$d" "$sender_rss" "$receiver_rss"
    t_small+=("$a") t_small_tar+=("$b") t_many+=("$c") t_many_tar+=("$d")
    rss_send+=("$sender_rss") rss_recv+=("$receiver_rss")
done

# System calls of every thread of one program, from strace -c -f's summary in file $1.
calls() { awk '$NF == "total" { print $4 }' "$1"; }
port=$((port + 1))
rm -rf "$out"
as_device receiver strace -c -f -o "$work/log/recv.strace" "$bin" receive --once --yes \
    --dir "$out" --port "$port" --name bench-receiver >/dev/null 2>&1 &
receiver=$!
wait_listening "$port"
as_device sender strace -c -f -o "$work/log/send.strace" "$bin" send --to "127.0.0.1:$port" \
    --name bench-sender --plain "$many" 2>/dev/null || fail "pebblecast send under strace failed"
wait "$receiver" || fail "pebblecast receive under strace failed"
rm -rf "$out" && mkdir -p "$out"
tar -c -C "$work/src" many >"$work/many.tar"
strace -c -f -o "$work/log/tarx.strace" tar -x -C "$out" -f - <"$work/many.tar"
strace -c -f -o "$work/log/tarc.strace" tar -c -C "$work/src" many >/dev/null
per_file() { calc "$(calls "$1") / $many_count"; }

med() { printf '%s\n' "$@" | median; }
max() { printf '%s\n' "$@" | sort -g | tail -1; }
files_s() { calc "$1 / $(med "${@:2}")"; }
cores=$(nproc)
echo
echo "Medians over $rounds rounds, $cores cores, into $BENCH_TMP:"
echo "| Case | pebblecast | tar \\| nc | Ratio |"
echo "|---|---|---|---|"
line() { printf '| %s | %.0f | %.0f | %.2f |\n' "$1" "$2" "$3" "$(calc "$2 / $3")"; }
line "$small_count x 4 KiB, files/s" "$(files_s "$small_count" "${t_small[@]}")" \
    "$(files_s "$small_count" "${t_small_tar[@]}")"
line "$many_count x 1 KiB, files/s" "$(files_s "$many_count" "${t_many[@]}")" \
    "$(files_s "$many_count" "${t_many_tar[@]}")"
printf '| %s x 1 KiB, peak resident MiB | send %.1f, receive %.1f | | |\n' "$many_count" \
    "$(calc "$(max "${rss_send[@]}") / 1024")" "$(calc "$(max "${rss_recv[@]}") / 1024")"
printf '| system calls per file, receiving side | %.2f | %.2f (tar -x) | %.2f |\n' \
    "$(per_file "$work/log/recv.strace")" "$(per_file "$work/log/tarx.strace")" \
    "$(calc "$(calls "$work/log/recv.strace") / $(calls "$work/log/tarx.strace")")"
printf '| system calls per file, sending side | %.2f | %.2f (tar -c) | %.2f |\n' \
    "$(per_file "$work/log/send.strace")" "$(per_file "$work/log/tarc.strace")" \
    "$(calc "$(calls "$work/log/send.strace") / $(calls "$work/log/tarc.strace")")"
echo
echo "Receiving side, by call:"
head -15 "$work/log/recv.strace"
echo "Sending side, by call:"
head -15 "$work/log/send.strace"
