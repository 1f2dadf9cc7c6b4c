#!/usr/bin/env bash
# Builds the benchmark programs and measures, each against a baseline in the
# same run:
#   start-up: process start to the first painted frame of the quiz window,
#             against a bare Qt main window of the same client area; time
#             (hyperfine) and peak resident memory (/usr/bin/time -v);
#   reader:   the data file reader on generated files of 1, 10 and 100 MiB,
#             against a plain line loop over the same files.
# Needs no display: it starts its own Xvfb. Installs what it lacks.
# Usage: bench/run-benchmarks.sh
# Environment: TAVIMO_BENCH_BUILD_DIR (default: build-bench/ in the tree),
#              BENCH_ROUNDS, BENCH_RUNS (start-up: rounds of runs per program
#              each, default 6 of 10).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../scripts/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
# shellcheck source=../scripts/display.sh
. "$TOP/scripts/display.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}" hyperfine time jq

bench_build=${TAVIMO_BENCH_BUILD_DIR:-$TOP/build-bench}
startup_rounds=${BENCH_ROUNDS:-6}
startup_runs=${BENCH_RUNS:-10}

step() { printf '\n=== %s\n' "$*"; }

step "Build (Release) in $bench_build"
cmake -S "$TOP" --preset bench -B "$bench_build" >/dev/null
cmake --build "$bench_build" --target bench_startup_tavimo bench_startup_bare bench_reader \
    bench_lineloop
bin=$bench_build/bench

tmp=$(mktemp -d)
cleanup() {
    stop_display
    rm -rf "$tmp"
}
trap cleanup EXIT

# compare ROUNDS RUNS BASE_COMMAND COMMAND: times both commands with
# hyperfine, RUNS runs each in every round, the order swapped from round to
# round so that a change in the machine's load falls on both alike. Sets
# base_ms, base_sd, test_ms, test_sd (wall time over all runs) and base_cpu,
# test_cpu (user + system ms, the mean of the rounds).
compare() {
    local rounds=$1 runs=$2 base=$3 test=$4 round
    local json=()
    for round in $(seq "$rounds"); do
        json+=("$tmp/hyperfine-$round.json")
        if [ $((round % 2)) -eq 1 ]; then
            hyperfine -N --style basic --warmup 2 --runs "$runs" --export-json "${json[-1]}" \
                "$base" "$test"
        else
            hyperfine -N --style basic --warmup 2 --runs "$runs" --export-json "${json[-1]}" \
                "$test" "$base"
        fi
    done
    read -r base_ms base_sd base_cpu <<<"$(stats_of "$base" "${json[@]}")"
    read -r test_ms test_sd test_cpu <<<"$(stats_of "$test" "${json[@]}")"
    rm -f "${json[@]}"
}

# stats_of COMMAND JSON...: "mean sd cpu" in ms of COMMAND over the exports.
stats_of() {
    local command=$1
    shift
    jq -rs --arg command "$command" '
        [.[].results[] | select(.command == $command)] as $rounds
        | [$rounds[].times[]] as $t
        | ($t | add / length) as $mean
        | (($t | map((. - $mean) * (. - $mean)) | add) / ($t | length - 1) | sqrt) as $sd
        | ($rounds | map(.user + .system) | add / length) as $cpu
        | [$mean, $sd, $cpu] | map(. * 1000 | . * 10 | round / 10) | @tsv' "$@"
}

# ratio A_MEAN A_SD B_MEAN B_SD: A/B with the propagated standard deviation.
ratio() {
    awk -v a="$1" -v sa="$2" -v b="$3" -v sb="$4" 'BEGIN {
        r = a / b
        printf "%.3f ± %.3f", r, r * sqrt((sa / a) ^ 2 + (sb / b) ^ 2)
    }'
}

# quotient A B: A/B.
quotient() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}

# verdict VALUE LIMIT: whether VALUE is at most LIMIT.
verdict() {
    awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "met" : "MISSED" }'
}

# Median of the peak resident set size in kB over some runs of a command.
peak_rss_kb() {
    local _
    for _ in 1 2 3 4 5 6 7 8 9; do
        /usr/bin/time -v "$@" 2>&1 >/dev/null \
            | sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p'
    done | sort -n | sed -n 5p
}

summary=()

step "Machine"
machine=$(printf '%s, %s CPUs, %s RAM, Debian %s' \
    "$(lscpu | sed -n 's/^Model name: *//p' | head -n1)" "$(nproc)" \
    "$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)" \
    "$(cat /etc/debian_version 2>/dev/null || echo '?')")
echo "$machine"
# Other work on the machine stretches wall times, the more the busier it is.
load_before=$(cut -d' ' -f1 /proc/loadavg)
echo "load average: $load_before"

# --- Start-up -----------------------------------------------------------------

step "Start-up: first painted frame, quiz window against a bare window"
# One X server for all runs, so its own start is in no timing.
start_display 1280x1024
export QT_QPA_PLATFORM=xcb
# The layout's own resolution, where the window is the 627x275 it was designed at.
export QT_FONT_DPI=120
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The reader takes the weight in the default locale; keep it the same everywhere.
export LC_ALL=C.UTF-8

mkdir "$tmp/startup"
cp "$TOP/data/aa.txt" "$tmp/startup/"
cd "$tmp/startup"

# A window that never paints, or the load error dialog, would hang here.
for program in bench_startup_bare bench_startup_tavimo; do
    if ! timeout 20 "$bin/$program" 2>"$tmp/$program.err"; then
        echo "$program did not quit on its first frame:" >&2
        cat "$tmp/$program.err" >&2
        exit 1
    fi
    echo "$program: $(grep '^window ' "$tmp/$program.err")"
    grep -q 'client area 627x275$' "$tmp/$program.err" \
        || { echo "$program: client area is not 627x275" >&2; exit 1; }
done

compare "$startup_rounds" "$startup_runs" "$bin/bench_startup_bare" "$bin/bench_startup_tavimo"
startup_ratio=$(ratio "$test_ms" "$test_sd" "$base_ms" "$base_sd")
cpu_ratio=$(quotient "$test_cpu" "$base_cpu")

bare_rss=$(peak_rss_kb "$bin/bench_startup_bare")
tavimo_rss=$(peak_rss_kb "$bin/bench_startup_tavimo")
rss_ratio=$(quotient "$tavimo_rss" "$bare_rss")
echo "Peak RSS (median of 9): bare $bare_rss kB, tavimo $tavimo_rss kB"

summary+=("$(printf 'start-up time   tavimo %.1f ± %.1f ms, bare %.1f ± %.1f ms: %s x (goal <= 1.10: %s)' \
    "$test_ms" "$test_sd" "$base_ms" "$base_sd" "$startup_ratio" \
    "$(verdict "${startup_ratio%% *}" 1.10)")")
summary+=("$(printf 'start-up CPU    tavimo %.1f ms, bare %.1f ms (user + system): %s x' \
    "$test_cpu" "$base_cpu" "$cpu_ratio")")
summary+=("$(printf 'start-up RSS    tavimo %s kB, bare %s kB: %s x (goal <= 1.10: %s)' \
    "$tavimo_rss" "$bare_rss" "$rss_ratio" "$(verdict "$rss_ratio" 1.10)")")

stop_display

# --- Reader -------------------------------------------------------------------

step "Reader: generated files against a plain line loop"
mkdir "$tmp/reader"
# Whole record lines only: a line cut short would have no valid weight.
shipped=$(tr -d '\r' <"$TOP/data/aa.txt")
first_line=$(head -n1 <<<"$shipped")
mib=1048576
for size in 1 10 100; do
    bytes=$((size * mib))
    # yes ends on SIGPIPE once head has all it wants.
    { yes "$shipped" || true; } | head -n $((bytes / (${#first_line} + 1))) >"$tmp/reader/records-$size.txt"
    {
        printf '%s' "$first_line"
        head -c $((bytes - ${#first_line})) /dev/zero | tr '\0' ' '
    } >"$tmp/reader/longline-$size.txt"
done
ls -l "$tmp/reader"
declare -A expected_defined=(
    [records]=$(cut -c1 <<<"$shipped" | grep '^[A-Z]$' | sort -u | wc -l)
    [longline]=1
)

for kind in records longline; do
    declare -A reader_mean=() loop_mean=()
    for size in 1 10 100; do
        file=$tmp/reader/$kind-$size.txt
        read_result=$("$bin/bench_reader" "$file")
        echo "$kind-$size: reader: $read_result; line loop: $("$bin/bench_lineloop" "$file")"
        [ "$read_result" = "${expected_defined[$kind]} defined" ] \
            || { echo "$kind-$size: expected ${expected_defined[$kind]} defined" >&2; exit 1; }
        case $size in 1) runs=10 ;; 10) runs=5 ;; *) runs=3 ;; esac
        compare 3 "$runs" "$bin/bench_lineloop $file" "$bin/bench_reader $file"
        loop_mean[$size]=$base_ms
        reader_mean[$size]=$test_ms
        r=$(ratio "$test_ms" "$test_sd" "$base_ms" "$base_sd")
        summary+=("$(printf 'reader %-8s %3d MiB  reader %.1f ± %.1f ms, line loop %.1f ± %.1f ms: %s x (goal <= 1.5: %s)' \
            "$kind" "$size" "$test_ms" "$test_sd" "$base_ms" "$base_sd" "$r" \
            "$(verdict "${r%% *}" 1.5)")")
    done
    for step_size in "1 10" "10 100"; do
        read -r from to <<<"$step_size"
        growth=$(quotient "${reader_mean[$to]}" "${reader_mean[$from]}")
        loop_growth=$(quotient "${loop_mean[$to]}" "${loop_mean[$from]}")
        # The cost of each further MiB, free of the fixed cost of a process.
        per_mib=$(awk -v a="${reader_mean[$to]}" -v b="${reader_mean[$from]}" -v n=$((to - from)) \
            'BEGIN { printf "%.2f", (a - b) / n }')
        summary+=("$(printf 'reader %-8s %3d -> %3d MiB: time x %s (line loop x %s) (goal <= 11: %s), %s ms per further MiB' \
            "$kind" "$from" "$to" "$growth" "$loop_growth" "$(verdict "$growth" 11)" "$per_mib")")
    done
    r_rss=$(peak_rss_kb "$bin/bench_reader" "$tmp/reader/$kind-100.txt")
    l_rss=$(peak_rss_kb "$bin/bench_lineloop" "$tmp/reader/$kind-100.txt")
    summary+=("$(printf 'reader %-8s 100 MiB peak RSS: reader %s kB, line loop %s kB' \
        "$kind" "$r_rss" "$l_rss")")
    unset reader_mean loop_mean
done

step "Summary"
echo "$machine; load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after"
printf '%s\n' "${summary[@]}"
