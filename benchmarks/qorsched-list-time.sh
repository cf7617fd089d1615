#!/usr/bin/env bash
# Wall time of `qorsched list` against `crontab -l` of the same listing, side by side: a crontab
# of 4 990 tasks (9 984 lines, within Debian's 10 000-line limit) of every schedule type, the
# month ends and 29 February among them, inside a temporary root with the stand-in `crontab`
# command (the real crontab is never touched). `qorsched list` lists the crontab itself, reads
# the task block and computes every task's next and previous launch. Prints the median,
# fastest and slowest run of each and the ratio of the medians.
#
#   benchmarks/qorsched-list-time.sh [build folder (build)] [runs (15)] [tasks (4990)]
#
# TZ is left as the caller has it (unset: the system's zone), since the time-zone conversion is
# what the launch-time computation spends its time on.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
tasks=${3:-4990}
cmake --build "$build" --target qorsched >/dev/null
qorsched=$(realpath "$build/tools/QorSchedTool/qorsched")
fake_dir=$(realpath "$build/tools/FakeCrontab/bin")

root=$(mktemp -d /tmp/qorsched-list-bench-XXXXXX)
trap 'rm -rf "$root"' EXIT
export QORSCHED_ROOT=$root PATH="$fake_dir:$PATH"
unset QORSCHED_SYSTEM_ROOT
mkdir -p "$root/var/spool/cron/crontabs" "$root/tmp"
chmod 1777 "$root/tmp"
tab="$root/var/spool/cron/crontabs/$(id -un)"

# The task block as the scheduler writes it; the schedules cycle through monthly (days 1-31),
# weekly, daily and once a year (29 February every 50th task).
awk -v n="$tasks" 'BEGIN {
    print "#ZovE\tVERSION = 1.0.0"
    print "#QORVANIX SCHEDULER CRON ENTRIES.  THESE ENTRIES ARE AUTOMATICALLY GENERATED"
    print "#PLEASE DO NOT EDIT."
    for (i = 1; i <= n; i++) {
        type = (i - 1) % 4 + 1
        minute = i % 60; hour = i % 24
        if (type == 1) { when = minute " " hour " " ((i - 1) % 31 + 1) " * *" }
        else if (type == 2) { when = minute " " hour " * * " (i % 7) }
        else if (type == 3) { when = minute " " hour " * * *" }
        else if (i % 50 == 0) { when = minute " " hour " 29 2 *" }
        else { when = minute " " hour " " (i % 28 + 1) " " (i % 12 + 1) " *" }
        printf "# Enc=1 Name=Task-%d EvType1=3 EvType2=0 Sched=%d \n", i, type
        printf " %s \"/x/taskKicker\"  %d  \"/bin/x\"  \"abcd\"  \"evnt\"  \"clas\"  data\n", when, i
    }
    print "#ZovE END QORVANIX CRON ENTRIES"
}' >"$tab"

# Milliseconds of one run of the command given; its output is discarded, a failure ends the
# benchmark.
run_ms() {
    local start end
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    echo "$start $end" | awk '{ printf "%.2f\n", ($2 - $1) * 1000 }'
}
summary() {
    sort -n | awk -v label="$1" '{ t[NR] = $1 } END {
        m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "%-16s median %9.2f ms   fastest %9.2f ms   slowest %9.2f ms   (%d runs)\n",
               label, m, t[1], t[NR], NR }'
}
median() { sed -n "s/.*median *\([0-9.]*\).*/\1/p" <<<"$1"; }

"$qorsched" list | sed -n 1p
list=$(for _ in $(seq "$runs"); do run_ms crontab -l; done | summary "crontab -l:")
qor=$(for _ in $(seq "$runs"); do run_ms "$qorsched" list; done | summary "qorsched list:")
echo "$list"
echo "$qor"
awk -v a="$(median "$qor")" -v b="$(median "$list")" \
    'BEGIN { printf "ratio of the medians: %.1f\n", a / b }'
