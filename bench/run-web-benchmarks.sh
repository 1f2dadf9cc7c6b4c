#!/usr/bin/env bash
# Measures the quiz's page (build-web/Tavimo-web/, made by scripts/build-web
# when it is missing) against a bare Qt for WebAssembly main window of the
# same size (build-bench-web/), both linked as the page is, without Asyncify,
# and both again linked with Qt's own link options, Asyncify included
# (build-bench-web-asyncify/, the quiz's page there being Tavimo-web/ with
# that build's tavimo.js and tavimo.wasm). In one run of headless Chromium,
# the four served on 127.0.0.1 by Python's http.server, loaded in turn:
#   transfer: what each page fetches, raw, with gzip -9 and brotli -q 11;
#   load:     navigation to the first painted frame, new visitor each time,
#             split where the program has been compiled and instantiated.
# With BENCH_NETWORK=throttled, then the quiz's page over a slow line
# (bench/web-network.mjs): a pacing proxy in front of the server, not
# Chromium's network emulation, which a service worker's own fetches would
# pass by. Served by Python's http.server, with the .gz and with the .br
# files sent as they are; first visits, second visits with the profile kept,
# and a day later (the browser's clock moved on by libfaketime).
# Usage: bench/run-web-benchmarks.sh
# Environment: BENCH_ROUNDS (loads of each page, default 10);
#   BENCH_NETWORK: throttled (both parts) or only (the slow line alone);
#   BENCH_NETWORK_ROUNDS (visits of each kind, default 3),
#   BENCH_NETWORK_MBITS (default "10 2"), BENCH_NETWORK_LATENCY (ms, default 40).
# What was measured stays in build-bench-web/: side-by-side.json and
# over-the-line.json.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../scripts/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

rounds=${BENCH_ROUNDS:-10}
network=${BENCH_NETWORK:-}
network_rounds=${BENCH_NETWORK_ROUNDS:-3}
network_mbits=${BENCH_NETWORK_MBITS:-10 2}
network_latency=${BENCH_NETWORK_LATENCY:-40}
web_dir=${TAVIMO_WEB_BUILD_DIR:-$TOP/build-web}
bench_dir=${TAVIMO_BENCH_WEB_BUILD_DIR:-$TOP/build-bench-web}
asyncify_dir=${TAVIMO_BENCH_WEB_ASYNCIFY_BUILD_DIR:-$TOP/build-bench-web-asyncify}
case $network in
    '' | throttled | only) ;;
    *) echo "BENCH_NETWORK is throttled, only or empty, not '$network'" >&2; exit 2 ;;
esac

step() { printf '\n=== %s\n' "$*"; }

[ -f "$web_dir/Tavimo-web/tavimo.wasm" ] || "$TOP/scripts/build-web"
ensure_packages chromium python3 jq brotli
[ -z "$network" ] || ensure_packages faketime
command -v npm >/dev/null || ensure_packages npm
tests=$TOP/web/tests
[ -d "$tests/node_modules/playwright-core" ] ||
    (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)

tmp=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server"
    rm -rf "$tmp"
}
trap cleanup EXIT

step "Machine"
machine=$(printf '%s, %s CPUs, %s RAM, Debian %s, %s' \
    "$(lscpu | sed -n 's/^Model name: *//p' | head -n1)" "$(nproc)" \
    "$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)" \
    "$(cat /etc/debian_version 2>/dev/null || echo '?')" "$(chromium --version 2>/dev/null | head -n1)")
echo "$machine"
load_before=$(cut -d' ' -f1 /proc/loadavg)
echo "load average: $load_before"

# bare_page BUILD FOLDER: the bare window's page from BUILD in FOLDER.
bare_page() {
    rm -rf "$2"
    mkdir -p "$2"
    cp "$TOP/bench/bare-web.html" "$2/index.html"
    cp /opt/qt6-wasm/plugins/platforms/qtloader.js "$1/bench/bench_web_bare.js" \
        "$1/bench/bench_web_bare.wasm" "$2/"
}

# The four pages side by side, served on 127.0.0.1.
side_by_side() {
    export EMSDK=/opt/qt6-wasm/emsdk NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
    step "Bare window (Release) in $bench_dir"
    cmake -S "$TOP" --preset bench-web -B "$bench_dir" >/dev/null
    cmake --build "$bench_dir" --target bench_web_bare
    step "The quiz and the bare window linked with Asyncify in $asyncify_dir"
    cmake -S "$TOP" --preset bench-web-asyncify -B "$asyncify_dir" >/dev/null
    cmake --build "$asyncify_dir" --parallel "$(nproc)" --target tavimo bench_web_bare

    bare_page "$bench_dir" "$bench_dir/bare-web"
    bare_page "$asyncify_dir" "$asyncify_dir/bare-web"
    quiz_asyncify=$asyncify_dir/Tavimo-web
    rm -rf "$quiz_asyncify"
    cp -a "$web_dir/Tavimo-web" "$quiz_asyncify"
    # Its .gz and .br would be the other program's.
    rm -f "$quiz_asyncify"/tavimo.js.* "$quiz_asyncify"/tavimo.wasm.*
    cp "$asyncify_dir/app/tavimo.js" "$asyncify_dir/app/tavimo.wasm" "$quiz_asyncify/"

    pages=(bare quiz bare-asyncify quiz-asyncify)
    ln -s "$web_dir/Tavimo-web" "$tmp/quiz"
    ln -s "$bench_dir/bare-web" "$tmp/bare"
    ln -s "$quiz_asyncify" "$tmp/quiz-asyncify"
    ln -s "$asyncify_dir/bare-web" "$tmp/bare-asyncify"
    /usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$tmp" >"$tmp/server.log" 2>&1 &
    server=$!
    port=
    for _ in $(seq 50); do
        port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$tmp/server.log" | head -n1)
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { cat "$tmp/server.log" >&2; echo "the server did not start" >&2; exit 1; }

    step "Loading each page $rounds times, in turn: ${pages[*]}"
    node "$TOP/bench/web-benchmark.mjs" "http://127.0.0.1:$port" "$rounds" "${pages[@]}" >"$bench_dir/side-by-side.json"
    kill "$server"
    server=

    step "What each page fetched (bytes: raw, gzip -9, brotli -q 11)"
    # Brotli takes a minute for a program: the sizes are kept by the file's hash.
    sizes=$bench_dir/sizes
    mkdir -p "$sizes"
    jq -r '.fetched | to_entries[] | .key as $page | .value[] | "\($page)\t\(.)"' "$bench_dir/side-by-side.json" | {
        declare -A started=()
        while IFS=$'\t' read -r page url; do
            file=$tmp/$page${url#"/$page"}
            [[ $file == */ ]] && file=${file}index.html
            hash=$(sha256sum <"$file" | cut -d' ' -f1)
            if [ ! -s "$sizes/$hash" ] && [ -z "${started[$hash]:-}" ]; then
                started[$hash]=1
                (printf '%s %s %s\n' "$(stat -L -c %s "$file")" "$(gzip -9 -n -c "$file" | wc -c)" \
                     "$(brotli -q 11 -c "$file" | wc -c)" >"$sizes/$hash.new" &&
                     mv "$sizes/$hash.new" "$sizes/$hash") &
            fi
            printf '%s\t%s\t%s\n' "$page" "$url" "$hash"
        done
        wait
    } >"$tmp/fetched.tsv"
    while IFS=$'\t' read -r page url hash; do
        read -r raw gzip br <"$sizes/$hash"
        printf '%s\t%s\t%s\t%s\t%s\n' "$page" "$url" "$raw" "$gzip" "$br"
    done <"$tmp/fetched.tsv" >"$tmp/sizes.tsv"
    column -t "$tmp/sizes.tsv"

    step "Summary"
    echo "$machine; BENCH_ROUNDS=$rounds; load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after"
    jq -R 'split("\t") | {page: .[0], raw: (.[2] | tonumber), gzip: (.[3] | tonumber), br: (.[4] | tonumber)}' \
        "$tmp/sizes.tsv" | jq -s 'group_by(.page) | map({(.[0].page): {raw: (map(.raw) | add),
            gzip: (map(.gzip) | add), br: (map(.br) | add)}}) | add' >"$tmp/sizes.json"
    jq -r --slurpfile sizes "$tmp/sizes.json" '
        def mean: add / length;
        def sd: mean as $m | (map((. - $m) * (. - $m)) | add) / (length - 1) | sqrt;
        def median: sort | if length % 2 == 1 then .[length / 2 | floor]
                           else (.[length / 2 - 1] + .[length / 2]) / 2 end;
        def r3: . * 1000 | round / 1000;
        def verdict($v): if $v <= 1.10 then "met" else "MISSED" end;
        $sizes[0] as $s | .frame as $t
        # The ratio of two means with its propagated standard deviation, and the
        # median of the ratios of the loads of one round.
        | def ratio($a; $b):
              ($t[$a] | mean) as $am | ($t[$a] | sd) as $asd | ($t[$b] | mean) as $bm | ($t[$b] | sd) as $bsd
              | ($am / $bm) as $r
              | [$r, $r * ((($asd / $am) * ($asd / $am) + ($bsd / $bm) * ($bsd / $bm)) | sqrt),
                 ([$t[$a], $t[$b]] | transpose | map(.[0] / .[1]) | median)];
          def sizes($a; $b; $goal):
              ($s[$a].gzip / $s[$b].gzip) as $g
              | "  \($a) / \($b): raw \($s[$a].raw / $s[$b].raw | r3), gzip \($g | r3), brotli \($s[$a].br / $s[$b].br | r3)"
                + if $goal then "; goal (gzip) <= 1.10: \(verdict($g))" else "" end;
          def times($a; $b; $goal):
              ratio($a; $b) as $r
              | "  \($a) / \($b): \($r[0] | r3) ± \($r[1] | r3) (median of the rounds\u0027 ratios \($r[2] | r3))"
                + if $goal then "; goal <= 1.10: \(verdict($r[0]))" else "" end;
          .compiled as $c | .instantiated as $i | .wasmStart as $ws | .wasmEnd as $we
        | "transfer (bytes: raw, gzip -9, brotli -q 11):",
          ($s | to_entries[] | "  \(.key): \(.value.raw), \(.value.gzip), \(.value.br)"),
          sizes("quiz"; "bare"; true), sizes("quiz"; "quiz-asyncify"; false), sizes("bare"; "bare-asyncify"; false),
          "first painted frame (ms: mean ± sd, median; \($t.quiz | length) loads each):",
          ($t | to_entries[] | "  \(.key): \(.value | mean | round) ± \(.value | sd | round), median \(.value | median | round)"),
          times("quiz"; "bare"; true), times("quiz"; "quiz-asyncify"; false), times("bare"; "bare-asyncify"; false),
          "of it (ms, means): until compiled, and from then on; the same split further: until the",
          "program\u0027s download starts, its download, compiling after it, instantiating, main() to the frame:",
          ($t | keys_unsorted[] as $p
           | def span($from; $to): [$to[$p], $from[$p]] | transpose | map(.[0] - .[1]) | mean | round;
             "  \($p): \($c[$p] | mean | round) + \(span($c; $t)) = "
             + "\($ws[$p] | mean | round) + \(span($ws; $we)) + \(span($we; $c)) + \(span($c; $i)) + \(span($i; $t))")
    ' "$bench_dir/side-by-side.json"
}

# The quiz's page over a slow line.
over_the_line() {
    step "The quiz's page over a line of $network_mbits Mbit/s, ${network_latency} ms round trip"
    [ "$network" = only ] || load_before=$(cut -d' ' -f1 /proc/loadavg)
    mkdir -p "$bench_dir"
    # shellcheck disable=SC2086 # the rates are words
    node "$TOP/bench/web-network.mjs" "$web_dir/Tavimo-web" "$network_rounds" "$network_latency" \
        $network_mbits >"$bench_dir/over-the-line.json"
    step "Visits over the line"
    echo "$machine; BENCH_NETWORK_ROUNDS=$network_rounds; load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after"
    jq -r '
        def median: sort | if length % 2 == 1 then .[length / 2 | floor]
                           else (.[length / 2 - 1] + .[length / 2]) / 2 end;
        def served: {plain: "Python\u0027s http.server", gzip: ".gz sent as they are", br: ".br sent as they are"}[.];
        "first painted frame (ms, median, range), bytes over the wire (down, median; by then), responses:",
        (.visits | group_by([-.rate, .kind != "first", .kind != "second", .kind != "second, faked clock", ({plain: 0, gzip: 1, br: 2}[.how])])[]
         | "  \(.[0].rate) Mbit/s, \(.[0].how | served), \(.[0].kind): "
           + "\(map(.frame) | median | round) (\(map(.frame) | min | round) to \(map(.frame) | max | round)), "
           + "\(map(.down) | median) bytes (\(map(.downAtFrame) | median) at the frame), "
           + "\(map(.statuses | to_entries | map("\(.value) x \(.key)") | join(" + ")) | unique | join("; "))"
           + (if any(.controlled) then ", from the service worker" else "" end)
           + (if .[0].clockAhead != 0 then ", clock \(.[0].clockAhead) h on" else "" end))
    ' "$bench_dir/over-the-line.json"
}

[ "$network" = only ] || side_by_side
[ -z "$network" ] || over_the_line
