# Shell helpers shared by the benchmark scripts; sourced after $work is set.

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
