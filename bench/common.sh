# Shell helpers shared by the benchmark scripts; sourced after $work is set.

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Called just before a timed run: nothing is left to write back from the run before, and the
# memory that run freed has settled (this machine hands free memory back to its host after a
# moment, so how fast fresh memory fills depends on how long ago it was freed): every run
# starts alike, whichever contender ran before it.
settle() {
    sync
    sleep "${SETTLE_SECONDS:-3}"
}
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
