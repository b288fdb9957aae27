#!/bin/sh
# The host program's help: --help fits a screen of 80 by 24 with one line per job, and
# "help JOB" gives each job's usage and options, each option with its arguments.
#   CheckHelp.sh <host> <source> <job>=<option>...
#     Each <job>=<option> names a job and an option (with its arguments) its help must list;
#     every option the program's source (app/main.cpp) reads ("--NAME") must be listed by
#     --help or by the help of a job.
set -u
host=$1 source=$2
shift 2

fail() {
    echo "CheckHelp.sh: $*"
    exit 1
}

usage=$("$host" --help) || fail "--help failed"
lines=$(printf '%s\n' "$usage" | wc -l)
[ "$lines" -le 24 ] || fail "--help takes $lines lines"
wide=$(printf '%s\n' "$usage" | awk 'length > 80' | head -1)
[ -z "$wide" ] || fail "--help has a line wider than 80: $wide"
[ "$("$host" help)" = "$usage" ] || fail "help without a job differs from --help"

jobs=$(printf '%s\n' "$usage" | sed -n '/^jobs:/,/^options:/p' | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p')
[ -n "$jobs" ] || fail "--help lists no jobs"
for job in $jobs; do
    help=$("$host" help "$job") || fail "help $job failed"
    printf '%s\n' "$help" | head -1 | grep -q "^usage: tabrova-host \[OPTION\]\.\.\. $job " ||
        fail "help $job does not begin with its usage: $(printf '%s\n' "$help" | head -1)"
    wide=$(printf '%s\n' "$help" | awk 'length > 80' | head -1)
    [ -z "$wide" ] || fail "help $job has a line wider than 80: $wide"
done

for pair in "$@"; do
    job=${pair%%=*} option=${pair#*=}
    printf '%s\n' "$jobs" | grep -qx "$job" || fail "--help has no line for the job $job"
    "$host" help "$job" | grep -q "^  $option\( \|\$\)" || fail "help $job does not list $option"
done

all_help=$(printf '%s\n' "$usage"; for job in $jobs; do "$host" help "$job"; done)
for option in $(grep -o '"--[a-z][a-z-]*"' "$source" | tr -d '"' | sort -u); do
    printf '%s\n' "$all_help" | grep -q "^  $option\( \|\$\)" || fail "$option, which $source reads, is in no help"
done

"$host" help nosuch >/dev/null 2>"${TMPDIR:-/tmp}/tz-help-$$" && fail "help of a job there is not succeeded"
grep -q "there is no job nosuch; the jobs are demo, " "${TMPDIR:-/tmp}/tz-help-$$" ||
    fail "help of a job there is not says: $(cat "${TMPDIR:-/tmp}/tz-help-$$")"
rm -f "${TMPDIR:-/tmp}/tz-help-$$"
echo "help: $(printf '%s\n' "$jobs" | wc -l) jobs, $lines lines"
