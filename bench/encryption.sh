#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What encryption costs, measured in one run inside a private network namespace (loopback
# only, so nothing leaves the machine):
#   - one 2 GiB file from tmpfs into tmpfs, pebblecast encrypted against the same sent plain
#     (send --plain to receive --plain), and against a TLS pipe of socat (OPENSSL-LISTEN /
#     OPENSSL, 256 KiB buffers), with the processor seconds per GiB of both ends, encrypted;
#   - 10,000 files of 4 KiB, encrypted against plain;
#   - one TLS handshake on loopback, as the program makes it (build/bench/tls_handshake).
# It prints one table.
#
#   bench/encryption.sh [ROUNDS]          (default 3 rounds after one warm-up round)
#
# Environment, for a quicker run: SMALL_COUNT (10000), BIG_MIB (2048); PEBBLECAST_BUILD_DIR
# (build), BENCH_TMP (/tmp). Needs the targets pebblecast and tls_handshake, socat and openssl,
# and root for the namespace. One round runs every contender once, in turn; the figures are
# medians over the rounds. Only ratios from one run mean anything here.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=${PEBBLECAST_BUILD_DIR:-$root/build}
bin=$build/src/cli/pebblecast
big_mib=${BIG_MIB:-2048}
small_count=${SMALL_COUNT:-10000}

source "$root/bench/common.sh"
enter_private_network "$0" "$rounds" PEBBLECAST_BUILD_DIR="$build" BIG_MIB="$big_mib" \
    SMALL_COUNT="$small_count"

[ -x "$bin" ] || { echo "no pebblecast binary at $bin (run scripts/build)" >&2; exit 1; }
[ -x "$build/bench/tls_handshake" ] || { echo "no $build/bench/tls_handshake" >&2; exit 1; }
for tool in socat openssl ss /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d "${BENCH_TMP:-/tmp}/pebblecast-bench.XXXXXX")
# The big file goes from tmpfs into tmpfs, so that no disk stands in its way.
shm=$(mktemp -d /dev/shm/pebblecast-bench.XXXXXX)
cleanup() { rm -rf "$work" "$shm"; }
trap cleanup EXIT
trap 'exit 1' INT TERM

port=47000
big=$shm/src/big.bin
small=$work/src/small
mkdir -p "$shm/src" "$small" "$work/log"

echo "Preparing a ${big_mib} MiB file and $small_count files of 4 KiB ..."
head -c $((big_mib * 1024 * 1024)) /dev/urandom >"$big"
head -c $((small_count * 4096)) /dev/urandom | split -a 6 -d -b 4096 - "$small/f"
big_bytes=$(stat -c %s "$big")

# Each side keeps its settings and identity in a home of its own, as on two machines.
as_device() { # $1 = device; then the command
    local home=$work/home-$1
    shift
    HOME=$home XDG_CONFIG_HOME=$home/.config "$@"
}
# The receiver's identity is made at its first start; the sender names its certificate with
# --fingerprint, as no beacon is heard on loopback.
as_device receiver "$bin" devices >/dev/null 2>&1
as_device sender "$bin" devices >/dev/null 2>&1
fingerprint=$(openssl x509 -in "$work/home-receiver/.config/Pebblecast/identity-certificate.pem" \
    -outform DER | sha256sum | cut -d' ' -f1)
# socat's certificate: the same kind of key, P-256, self-signed.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj /CN=bench \
    -keyout "$work/socat.key" -out "$work/socat.crt" 2>/dev/null
chmod 600 "$work/socat.key"

run_pebblecast() { # $1 = what to send, $2 = encrypted or plain
    port=$((port + 1))
    rm -rf "$out"
    local receive_opts=() send_opts=(--fingerprint "$fingerprint")
    [ "$2" = encrypted ] || { receive_opts=(--plain); send_opts=(--plain); }
    as_device receiver /usr/bin/time -v -o "$work/log/recv.time" \
        "$bin" receive --once --yes --dir "$out" --port "$port" --name bench-receiver \
        "${receive_opts[@]}" >"$work/log/recv.out" 2>"$work/log/recv.err" &
    local receiver=$! start
    wait_listening "$port"
    settle
    start=$(now)
    as_device sender /usr/bin/time -v -o "$work/log/send.time" \
        "$bin" send --to "127.0.0.1:$port" --name bench-sender "${send_opts[@]}" "$1" \
        2>"$work/log/send.err" || fail "pebblecast send ($2) failed"
    wait "$receiver" || fail "pebblecast receive ($2) failed"
    seconds=$(calc "$(now) - $start")
    cpu=$(calc "$(cpu_seconds "$work/log/send.time") + $(cpu_seconds "$work/log/recv.time")")
}

# The same bytes through a TLS pipe of socat, into a file in tmpfs.
run_socat() {
    port=$((port + 1))
    rm -rf "$out" && mkdir -p "$out"
    socat -b 262144 -u \
        "OPENSSL-LISTEN:$port,bind=127.0.0.1,reuseaddr,cert=$work/socat.crt,key=$work/socat.key,verify=0" \
        "CREATE:$out/big.bin" 2>"$work/log/socat-listen.err" &
    local receiver=$! start
    wait_listening "$port"
    settle
    start=$(now)
    socat -b 262144 -u "OPEN:$big,rdonly" "OPENSSL:127.0.0.1:$port,verify=0" \
        2>"$work/log/socat.err" || fail "socat failed"
    wait "$receiver" || fail "socat's listener failed"
    seconds=$(calc "$(now) - $start")
}

count_files() { find "$1" -type f | wc -l; }

declare -a t_big_tls cpu_big_tls t_big_plain t_big_socat t_small_tls t_small_plain
for round in $(seq 0 "$rounds"); do
    out=$shm/out
    run_pebblecast "$big" encrypted
    cmp -s "$out/big.bin" "$big" || fail "the big file received encrypted differs"
    a=$seconds ca=$cpu
    run_pebblecast "$big" plain
    cmp -s "$out/big.bin" "$big" || fail "the big file received plain differs"
    b=$seconds
    run_socat
    cmp -s "$out/big.bin" "$big" || fail "the big file through socat differs"
    c=$seconds
    rm -rf "$out"
    out=$work/out
    run_pebblecast "$small" encrypted
    [ "$(count_files "$out")" -eq "$small_count" ] || fail "small files missing (encrypted)"
    d=$seconds
    run_pebblecast "$small" plain
    [ "$(count_files "$out")" -eq "$small_count" ] || fail "small files missing (plain)"
    e=$seconds
    rm -rf "$out"
    if ((round == 0)); then
        echo "warm-up done"
        continue
    fi
    printf 'round %d: big encrypted %.2fs (%.2f cpu s), plain %.2fs, socat %.2fs;' \
        "$round" "$a" "$ca" "$b" "$c"
    printf ' %d x 4 KiB encrypted %.2fs, plain %.2fs\n' "$small_count" "$d" "$e"
    t_big_tls+=("$a") cpu_big_tls+=("$ca") t_big_plain+=("$b") t_big_socat+=("$c")
    t_small_tls+=("$d") t_small_plain+=("$e")
done
QT_LOGGING_RULES="*.info=false" "$build/bench/tls_handshake" 101 | tee "$work/log/handshake.txt"
handshake=$(awk '{ for (i = 1; i <= NF; i++) if ($i == "median") print $(i + 1) }' \
    "$work/log/handshake.txt")

med() { printf '%s\n' "$@" | median; }
gib=$(calc "$big_bytes / 1073741824")
mib_s() { calc "$big_bytes / $1 / 1048576"; }
files_s() { calc "$small_count / $1"; }
fmt() { [ "$1" = - ] && echo - || printf '%.*f' "$2" "$1"; }
# One row: case, unit, pebblecast's figure, the reference's (or -), the goal as text, and the
# goal as an awk test of the ratio r or the figure v (or - for none).
row() {
    local ratio=- met=-
    [ "$4" = - ] || ratio=$(calc "$3 / $4")
    [ "$6" = - ] || met=$(awk -v r="$ratio" -v v="$3" "BEGIN { print ($6) ? \"yes\" : \"no\" }")
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$2" "$(fmt "$3" 2)" "$(fmt "$4" 2)" \
        "$(fmt "$ratio" 2)" "$5" "$met"
}
echo
echo "Medians over $rounds rounds:"
echo "| Case | Unit | pebblecast | Reference | Ratio | Goal | Met |"
echo "|---|---|---|---|---|---|---|"
big_tls=$(mib_s "$(med "${t_big_tls[@]}")")
row "${big_mib} MiB into tmpfs, encrypted (plain)" MiB/s "$big_tls" \
    "$(mib_s "$(med "${t_big_plain[@]}")")" ">= 0.75 x" "r >= 0.75"
row "${big_mib} MiB into tmpfs, encrypted (socat TLS pipe)" MiB/s "$big_tls" \
    "$(mib_s "$(med "${t_big_socat[@]}")")" ">= 2 x" "r >= 2"
row "$small_count x 4 KiB, encrypted (plain)" files/s "$(files_s "$(med "${t_small_tls[@]}")")" \
    "$(files_s "$(med "${t_small_plain[@]}")")" ">= 0.9 x" "r >= 0.9"
row "one handshake on loopback, median" ms "$handshake" - "< 20" "v < 20"
row "processor s/GiB, both ends, encrypted" s/GiB "$(calc "$(med "${cpu_big_tls[@]}") / $gib")" \
    - - -
