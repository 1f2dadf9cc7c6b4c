#!/usr/bin/env bash
# Measures the quiz's page (build-web/Tavimo-web/, made by scripts/build-web
# when it is missing) against a bare Qt for WebAssembly main window of the
# same size, built with the same toolchain (build-bench-web/), side by side
# in one run of headless Chromium, both served on 127.0.0.1:
#   transfer: what each page fetches, raw and with gzip -9;
#   load:     navigation to the first painted frame, new visitor each time.
# Usage: bench/run-web-benchmarks.sh
# Environment: BENCH_ROUNDS (loads of each page, default 10).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../scripts/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

rounds=${BENCH_ROUNDS:-10}
web_dir=${TAVIMO_WEB_BUILD_DIR:-$TOP/build-web}
bench_dir=${TAVIMO_BENCH_WEB_BUILD_DIR:-$TOP/build-bench-web}

step() { printf '\n=== %s\n' "$*"; }

[ -f "$web_dir/Tavimo-web/tavimo.wasm" ] || "$TOP/scripts/build-web"
ensure_packages chromium python3 jq
command -v npm >/dev/null || ensure_packages npm
tests=$TOP/web/tests
[ -d "$tests/node_modules/playwright-core" ] ||
    (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)

step "Bare window (Release) in $bench_dir"
export EMSDK=/opt/qt6-wasm/emsdk NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
cmake -S "$TOP" --preset bench-web -B "$bench_dir" >/dev/null
cmake --build "$bench_dir" --target bench_web_bare
bare=$bench_dir/bare-web
rm -rf "$bare"
mkdir -p "$bare"
cp "$TOP/bench/bare-web.html" "$bare/index.html"
cp /opt/qt6-wasm/plugins/platforms/qtloader.js "$bench_dir/bench/bench_web_bare.js" \
    "$bench_dir/bench/bench_web_bare.wasm" "$bare/"

tmp=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server"
    rm -rf "$tmp"
}
trap cleanup EXIT
ln -s "$web_dir/Tavimo-web" "$tmp/quiz"
ln -s "$bare" "$tmp/bare"
/usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$tmp" >"$tmp/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 50); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$tmp/server.log" | head -n1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { cat "$tmp/server.log" >&2; echo "the server did not start" >&2; exit 1; }

step "Machine"
machine=$(printf '%s, %s CPUs, %s RAM, Debian %s, %s' \
    "$(lscpu | sed -n 's/^Model name: *//p' | head -n1)" "$(nproc)" \
    "$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)" \
    "$(cat /etc/debian_version 2>/dev/null || echo '?')" "$(chromium --version 2>/dev/null | head -n1)")
echo "$machine"
load_before=$(cut -d' ' -f1 /proc/loadavg)
echo "load average: $load_before"

step "Loading each page $rounds times, alternately"
node "$TOP/bench/web-benchmark.mjs" "http://127.0.0.1:$port" "$tmp" "$rounds" >"$tmp/result.json"

step "What each page fetched"
jq -r '.sizes | to_entries[] | .key as $page | .value.files[]
       | "\($page)\t\(.file)\t\(.raw)\t\(.gzip)"' "$tmp/result.json" | column -t

step "Summary"
echo "$machine; load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after"
jq -r --argjson rounds "$rounds" '
    def mean: add / length;
    def sd: mean as $m | (map((. - $m) * (. - $m)) | add) / (length - 1) | sqrt;
    def ratio($a; $sa; $b; $sb): ($a / $b) as $r
        | [$r, $r * ((($sa / $a) * ($sa / $a) + ($sb / $b) * ($sb / $b)) | sqrt)];
    def verdict($v): if $v <= 1.10 then "met" else "MISSED" end;
    def r3: . * 1000 | round / 1000;
    .sizes as $s | .times as $t
    | ($t.quiz | mean) as $qm | ($t.quiz | sd) as $qs
    | ($t.bare | mean) as $bm | ($t.bare | sd) as $bs
    | ratio($qm; $qs; $bm; $bs) as $lr
    | ($s.quiz.gzip / $s.bare.gzip) as $gr
    | ($s.quiz.raw / $s.bare.raw) as $rr
    | "transfer, gzip   quiz \($s.quiz.gzip) bytes, bare \($s.bare.gzip) bytes: \($gr | r3) x (goal <= 1.10: \(verdict($gr)))",
      "transfer, raw    quiz \($s.quiz.raw) bytes, bare \($s.bare.raw) bytes: \($rr | r3) x",
      "first frame      quiz \($qm | round) ± \($qs | round) ms, bare \($bm | round) ± \($bs | round) ms: \($lr[0] | r3) ± \($lr[1] | r3) x (goal <= 1.10: \(verdict($lr[0])))",
      "                 medians: quiz \($t.quiz | sort | .[length / 2 | floor] | round) ms, bare \($t.bare | sort | .[length / 2 | floor] | round) ms; \($rounds) loads each",
      "  of which, until compiled: quiz \(.compiled.quiz | mean | round) ms, bare \(.compiled.bare | mean | round) ms",
      "  and from then on:         quiz \([$t.quiz, .compiled.quiz] | transpose | map(.[0] - .[1]) | mean | round) ms, bare \([$t.bare, .compiled.bare] | transpose | map(.[0] - .[1]) | mean | round) ms"
' "$tmp/result.json"
