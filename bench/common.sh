# Shell helpers shared by the benchmark scripts; sourced after $work is set.

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wait_listening() { # $1 = port; waits up to 10 s
    for _ in $(seq 1 1000); do
        ss -Hltn "sport = :$1" | grep -q . && return 0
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
