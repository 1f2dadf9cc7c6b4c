#!/usr/bin/env bash
# Whether a blind student's letters reach the answer: loads the page
# (build-web/Tavimo-web) LOADS times in each browser with Orca listening, and
# each time presses nothing but the quiz's own keys: Return to start, the
# letters of the right codes, Tab, Return to answer. The question is taken
# from what Orca said, the codes from data/aa.txt; the load counts only when
# Orca then says the answer is correct.
# Usage, as Orca may run only once at a time on a machine:
#   flock /tmp/orca.lock ../shared/tools/screen-reader-hears web/tests/orca-letters.sh [BROWSER...]
# BROWSER is firefox-esr or chromium (both by default); LOADS defaults to 5.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
folder=${TAVIMO_WEB_FOLDER:-$top/build-web/Tavimo-web}
loads=${LOADS:-5}
[ -f "$folder/tavimo.wasm" ] || { echo "no $folder/tavimo.wasm: run scripts/build-web first" >&2; exit 2; }
[ -n "${ORCA_LOG:-}" ] || { echo "run under screen-reader-hears, which sets ORCA_LOG" >&2; exit 2; }
[ $# -gt 0 ] || set -- firefox-esr chromium

port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder" >/dev/null 2>&1 &
server=$!
profiles=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$profiles"' EXIT

# What Orca has said since line $1 of its log.
said_since() {
    sed -n "$(($1 + 1)),\$s/^.*SPEECH OUTPUT: '\(.*\)' *{'established.*$/\1/p" "$ORCA_LOG"
}
# Waits up to $3 seconds for a line matching $2 said since line $1; prints it.
wait_for() {
    local line
    for _ in $(seq 1 $(($3 * 2))); do
        line=$(said_since "$1" | grep -m1 -E "$2") && { echo "$line"; return 0; }
        sleep 0.5
    done
    return 1
}

# Chromium runs as root only without its sandbox, as in the browser tests.
chromium_flags=()
[ "$(id -u)" -ne 0 ] || chromium_flags+=(--no-sandbox)

passed=0 failed=0
for browser in "$@"; do
    for load in $(seq 1 "$loads"); do
        mark=$(wc -l <"$ORCA_LOG")
        profile=$profiles/$browser-$load
        mkdir -p "$profile"
        case $browser in
            firefox-esr) firefox-esr --no-remote --profile "$profile" "http://127.0.0.1:$port/" >/dev/null 2>&1 & ;;
            chromium) chromium --user-data-dir="$profile" --no-first-run --no-default-browser-check \
                          --use-angle=swiftshader --enable-unsafe-swiftshader --force-renderer-accessibility \
                          "${chromium_flags[@]}" \
                          "http://127.0.0.1:$port/" >/dev/null 2>&1 & ;;
            *) echo "no browser $browser" >&2; exit 2 ;;
        esac
        pid=$!
        result="no start"
        # The browser's window given the keyboard, as a student's would have
        # it, until the page has said where the focus is.
        started=false
        for _ in $(seq 1 45); do
            xdotool search --onlyvisible --name 'Amino acids quiz' windowactivate 2>/dev/null
            if wait_for "$mark" '^Start, button' 2 >/dev/null; then
                started=true
                break
            fi
        done
        if $started; then
            sleep 2
            xdotool key Return
            # The question, or the edit that carries it.
            if question=$(wait_for "$mark" 'What are the codes of amino acid .*\?$' 20); then
                name=${question#*What are the codes of amino acid }
                name=${name%\?}
                record=$(awk -v name="$name" 'toupper(substr($0, 7, 13)) ~ "^" name " *$" { print; exit }' "$top/data/aa.txt")
                letter=${record:0:1}
                code3=${record:2:3}
                sleep 2
                xdotool type --delay 150 "$letter"
                sleep 1
                xdotool key Tab
                sleep 2
                xdotool type --delay 150 "$code3"
                sleep 1
                xdotool key Return
                if verdict=$(wait_for "$mark" '^This answer is' 20); then
                    result="$name, typed $letter $code3: $verdict"
                else
                    result="$name: no verdict"
                fi
            else
                result="no question"
            fi
        fi
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        sleep 2
        echo "$browser load $load: $result"
        if [[ $result == *'This answer is correct!' ]]; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
        fi
    done
done
echo "letters reached the answer in $passed of $((passed + failed)) loads"
[ "$failed" -eq 0 ]
