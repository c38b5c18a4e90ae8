#!/usr/bin/env bash
# Measures pebblecast against nc, iperf3 and tar|nc on loopback, inside a private network
# namespace so that nothing (discovery beacons included) leaves the machine.
#
#   bench/transfer.sh [ROUNDS]          (default 5 rounds after one warm-up round)
#
# Environment: PEBBLECAST_BIN (default build/src/cli/pebblecast), BENCH_TMP (default /tmp),
# BIG_MIB (default 2048), SMALL_COUNT (default 10000).
# One round runs every contender once, in turn, so that the machine's swings hit all of them;
# the figures are medians over the rounds. Only ratios from one run mean anything here.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
bin=${PEBBLECAST_BIN:-$root/build/src/cli/pebblecast}
big_mib=${BIG_MIB:-2048}
small_count=${SMALL_COUNT:-10000}

if [ "${PEBBLECAST_BENCH_INSIDE:-}" != 1 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    exec "${sudo[@]}" env PEBBLECAST_BENCH_INSIDE=1 PEBBLECAST_BIN="$bin" BENCH_TMP="${BENCH_TMP:-/tmp}" \
        BIG_MIB="$big_mib" SMALL_COUNT="$small_count" \
        unshare -n -- "$0" "$rounds"
fi

ip link set lo up
[ -x "$bin" ] || { echo "no pebblecast binary at $bin (run scripts/build)" >&2; exit 1; }
for tool in nc iperf3 tar ss /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d "${BENCH_TMP:-/tmp}/pebblecast-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
need_kib=$(((big_mib * 2 + small_count * 8 / 1024 + 512) * 1024))
avail_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if ((avail_kib < need_kib)); then
    echo "not enough space in $work: need $((need_kib / 1024)) MiB, have $((avail_kib / 1024)) MiB" >&2
    exit 1
fi

port=47000
big=$work/src/big.bin
small=$work/src/small
out=$work/out
mkdir -p "$work/src" "$small" "$work/log"

echo "Preparing ${big_mib} MiB file and $small_count files of 4 KiB in $work ..."
head -c $((big_mib * 1024 * 1024)) /dev/urandom >"$big"
head -c $((small_count * 4096)) /dev/urandom | split -a 5 -d -b 4096 - "$small/f"
big_bytes=$(stat -c %s "$big")

source "$root/bench/common.sh"
max_rss_kib() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }

# Each side keeps its settings and history in a home of its own, as on two machines (one
# shared settings file would make them wait for each other's lock).
as_device() { # $1 = device; then the command
    local home=$work/home-$1
    shift
    HOME=$home XDG_CONFIG_HOME=$home/.config "$@"
}

# Each run sets seconds (and sender_rss / receiver_rss in KiB where measured). Every timed
# run starts settled (see settle), so that none pays for, or profits from, the run before it.
run_pebblecast() { # $1 = what to send
    port=$((port + 1))
    rm -rf "$out"
    as_device receiver /usr/bin/time -v -o "$work/log/recv.time" "$bin" receive --once --yes \
        --dir "$out" --port "$port" --name bench-receiver >"$work/log/recv.out" 2>"$work/log/recv.err" &
    local receiver=$! start
    wait_listening "$port"
    settle
    start=$(now)
    as_device sender /usr/bin/time -v -o "$work/log/send.time" "$bin" send --to "127.0.0.1:$port" \
        --name bench-sender "$1" 2>"$work/log/send.err" || fail "pebblecast send failed"
    wait "$receiver" || fail "pebblecast receive failed"
    seconds=$(calc "$(now) - $start")
    sender_rss=$(max_rss_kib "$work/log/send.time")
    receiver_rss=$(max_rss_kib "$work/log/recv.time")
}

run_nc() {
    port=$((port + 1))
    rm -rf "$out" && mkdir -p "$out"
    /usr/bin/time -v -o "$work/log/ncrecv.time" nc -l 127.0.0.1 "$port" </dev/null >"$out/big.bin" &
    local receiver=$! start
    wait_listening "$port"
    settle
    start=$(now)
    /usr/bin/time -v -o "$work/log/ncsend.time" nc -N 127.0.0.1 "$port" <"$big" || fail "nc failed"
    wait "$receiver" || fail "nc -l failed"
    seconds=$(calc "$(now) - $start")
    sender_rss=$(max_rss_kib "$work/log/ncsend.time")
    receiver_rss=$(max_rss_kib "$work/log/ncrecv.time")
}

# iperf3 reports the receiver's rate of one stream sending the same number of bytes from memory.
run_iperf3() {
    port=$((port + 1))
    iperf3 -s -1 -p "$port" >/dev/null &
    local server=$! mbits
    wait_listening "$port"
    settle
    mbits=$(iperf3 -c 127.0.0.1 -p "$port" -P 1 -n "$big_bytes" -f m \
        | awk '/receiver/ { for (i = 1; i <= NF; i++) if ($i == "Mbits/sec") print $(i - 1) }')
    wait "$server" || fail "iperf3 failed"
    seconds=$(calc "$big_bytes * 8 / ($mbits * 1000000)")
}

run_tar_nc() {
    port=$((port + 1))
    rm -rf "$out" && mkdir -p "$out"
    (nc -l 127.0.0.1 "$port" </dev/null | tar -x -C "$out") &
    local receiver=$! start
    wait_listening "$port"
    settle
    start=$(now)
    tar -c -C "$work/src" small | nc -N 127.0.0.1 "$port" || fail "tar | nc failed"
    wait "$receiver" || fail "nc | tar failed"
    seconds=$(calc "$(now) - $start")
}


declare -a t_pc t_nc t_ip t_pcs t_tar rss_send rss_recv rss_send_small rss_recv_small rss_nc
for round in $(seq 0 "$rounds"); do
    run_pebblecast "$big"
    cmp -s "$out/big.bin" "$big" || fail "the received big file differs"
    t=$seconds s=$sender_rss r=$receiver_rss
    run_nc
    tn=$seconds sn=$sender_rss rn=$receiver_rss
    run_iperf3
    ti=$seconds
    run_pebblecast "$small"
    [ "$(find "$out" -type f | wc -l)" -eq "$small_count" ] || fail "small files missing"
    ts=$seconds ss_=$sender_rss rs=$receiver_rss
    run_tar_nc
    tt=$seconds
    if ((round == 0)); then
        echo "warm-up done"
        continue
    fi
    printf 'round %d: pebblecast %.2fs  nc %.2fs  iperf3 %.2fs  pebblecast small %.2fs  tar|nc %.2fs\n' \
        "$round" "$t" "$tn" "$ti" "$ts" "$tt"
    t_pc+=("$t") t_nc+=("$tn") t_ip+=("$ti") t_pcs+=("$ts") t_tar+=("$tt")
    rss_send+=("$s") rss_recv+=("$r") rss_send_small+=("$ss_") rss_recv_small+=("$rs") rss_nc+=("$sn" "$rn")
done

med() { printf '%s\n' "$@" | median; }
max() { printf '%s\n' "$@" | sort -g | tail -1; }
mib_s() { calc "$big_bytes / $1 / 1048576"; }

m_pc=$(med "${t_pc[@]}") m_nc=$(med "${t_nc[@]}") m_ip=$(med "${t_ip[@]}")
m_pcs=$(med "${t_pcs[@]}") m_tar=$(med "${t_tar[@]}")
echo
echo "Medians over $rounds rounds (one ${big_mib} MiB file; $small_count files of 4 KiB):"
printf '  pebblecast  %8.1f MiB/s\n' "$(mib_s "$m_pc")"
printf '  nc          %8.1f MiB/s\n' "$(mib_s "$m_nc")"
printf '  iperf3      %8.1f MiB/s (one stream, from memory)\n' "$(mib_s "$m_ip")"
printf '  pebblecast / nc      %.2f  (goal >= 1.5)\n' "$(calc "$m_nc / $m_pc")"
printf '  pebblecast / iperf3  %.2f\n' "$(calc "$m_ip / $m_pc")"
printf '  peak RSS, big file:    sender %d KiB, receiver %d KiB  (goal < 65536 each)\n' \
    "$(max "${rss_send[@]}")" "$(max "${rss_recv[@]}")"
printf '  peak RSS, small files: sender %d KiB, receiver %d KiB\n' \
    "$(max "${rss_send_small[@]}")" "$(max "${rss_recv_small[@]}")"
printf '  peak RSS of nc: %d KiB\n' "$(max "${rss_nc[@]}")"
printf '  small files: pebblecast %.0f files/s, tar|nc %.0f files/s, ratio %.2f  (goal >= 0.5)\n' \
    "$(calc "$small_count / $m_pcs")" "$(calc "$small_count / $m_tar")" "$(calc "$m_tar / $m_pcs")"
