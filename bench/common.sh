# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shell helpers shared by the benchmark scripts; sourced at their start, and the helpers that
# use $work are called once it is set.

# Runs the calling script again, as root, inside a private network namespace with loopback up,
# so that nothing it starts (discovery beacons included) can leave the machine. The settings
# given as NAME=value go with it. Returns only in that second run.
#   enter_private_network "$0" "$rounds" NAME=value ...
enter_private_network() {
    local script=$1 rounds=$2
    shift 2
    if [ "${PEBBLECAST_BENCH_INSIDE:-}" != 1 ]; then
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        exec "${sudo[@]}" env PEBBLECAST_BENCH_INSIDE=1 BENCH_TMP="${BENCH_TMP:-/tmp}" "$@" \
            unshare -n -- "$script" "$rounds"
    fi
    ip link set lo up
}

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Called just before a timed run, so that every run starts alike whichever contender ran before
# it: nothing is left to write back, and the same amount of memory has just been filled and
# freed. This machine hands free memory back to its host after a moment, and memory that has
# gone back fills several times slower than memory freed a moment ago; a machine that owns its
# memory always has the fast kind.
settle() {
    sync
    sleep 1
    dd if=/dev/zero of=/dev/null bs="$((${BIG_MIB:-2048} + 512))M" count=1 iflag=fullblock status=none
}
wait_listening() { # $1 = port, $2 = network namespace (default: this one); waits up to 10 s
    for _ in $(seq 1 1000); do
        in_namespace "${2:-}" ss -Hltn "sport = :$1" | grep -q . && return 0
        sleep 0.01
    done
    echo "nothing listens on port $1" >&2
    return 1
}
fail() {
    echo "$1; logs kept in $work/log" >&2
    trap - EXIT
    exit 1
}
max_rss_kib() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
# User plus system seconds of the program that /usr/bin/time -v wrote report $1 about.
cpu_seconds() { awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$1"; }
# User plus system time, in clock ticks, that process $1 has used so far, all its threads.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wait_for_line() { # $1 = file, $2 = extended regular expression; waits up to 60 s
    for _ in $(seq 1 1200); do
        grep -Eq "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# Runs the rest of the line in network namespace $1, or in this one when $1 is empty.
in_namespace() {
    local ns=$1
    shift
    if [ -n "$ns" ]; then ip netns exec "$ns" "$@"; else "$@"; fi
}

# Two hosts on one link: network namespaces $ns_a and $ns_b joined by a veth pair, with the
# addresses $addr_a and $addr_b. drop_namespaces removes both, and the pair with them.
make_namespaces() {
    ns_a=pebblecast-bench-a-$$ ns_b=pebblecast-bench-b-$$
    addr_a=10.213.0.1 addr_b=10.213.0.2
    ip netns add "$ns_a"
    ip netns add "$ns_b"
    ip link add veth0 netns "$ns_a" type veth peer name veth0 netns "$ns_b"
    ip -n "$ns_a" addr add "$addr_a/24" dev veth0
    ip -n "$ns_b" addr add "$addr_b/24" dev veth0
    local ns
    for ns in "$ns_a" "$ns_b"; do
        ip -n "$ns" link set lo up
        ip -n "$ns" link set veth0 up
    done
}
drop_namespaces() {
    ip netns del "$ns_a" 2>/dev/null || true
    ip netns del "$ns_b" 2>/dev/null || true
}

# An X server of our own for the window, on a free display: sets DISPLAY and xvfb_pid.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/log/xvfb.err" &
    xvfb_pid=$!
    wait_for_line "$work/display" '^[0-9]+$' || fail "Xvfb did not start"
    export DISPLAY=:$(head -1 "$work/display")
}

# The contenders for many small files, shared by bench/all.sh and bench/small_files.sh, once
# $bin (the pebblecast program), $work and $port are set.
# Every contender below sends to a receiver in namespace $recv_ns (empty: this one) at address
# $to, from namespace $send_ns, into folder $out. Each run sets seconds, and cpu (processor
# seconds of both ends) and sender_rss / receiver_rss (KiB) where measured. Every timed run
# starts settled (see settle), so that none pays for, or profits from, the run before it.
loopback() { recv_ns='' send_ns='' to=127.0.0.1; }
# Each side keeps its settings and history in a home of its own, as on two machines (one
# shared settings file would make them wait for each other's lock).
as_device() { # $1 = device; then the command
    local home=$work/home-$1
    shift
    HOME=$home XDG_CONFIG_HOME=$home/.config "$@"
}

# Options of every send, for example (--plain) to send in the clear without waiting to hear the
# receiver.
send_options=()
run_pebblecast() { # $1 = what to send
    port=$((port + 1))
    rm -rf "$out"
    as_device receiver in_namespace "$recv_ns" /usr/bin/time -v -o "$work/log/recv.time" \
        "$bin" receive --once --yes --dir "$out" --port "$port" --name bench-receiver \
        >"$work/log/recv.out" 2>"$work/log/recv.err" &
    local receiver=$! start
    wait_listening "$port" "$recv_ns"
    settle
    start=$(now)
    as_device sender in_namespace "$send_ns" /usr/bin/time -v -o "$work/log/send.time" \
        "$bin" send --to "$to:$port" --name bench-sender "${send_options[@]}" "$1" 2>"$work/log/send.err" \
        || fail "pebblecast send failed"
    wait "$receiver" || fail "pebblecast receive failed"
    seconds=$(calc "$(now) - $start")
    cpu=$(calc "$(cpu_seconds "$work/log/send.time") + $(cpu_seconds "$work/log/recv.time")")
    sender_rss=$(max_rss_kib "$work/log/send.time")
    receiver_rss=$(max_rss_kib "$work/log/recv.time")
}

run_tar_nc() { # $1 = folder to send
    port=$((port + 1))
    rm -rf "$out" && mkdir -p "$out"
    (nc -l 127.0.0.1 "$port" </dev/null | tar -x -C "$out") &
    local receiver=$! start
    wait_listening "$port"
    settle
    start=$(now)
    tar -c -C "$(dirname "$1")" "$(basename "$1")" | nc -N 127.0.0.1 "$port" \
        || fail "tar | nc failed"
    wait "$receiver" || fail "nc | tar failed"
    seconds=$(calc "$(now) - $start")
}

count_files() { find "$1" -type f | wc -l; }

