#!/usr/bin/env bash
# Plays questions from the keyboard with the Orca screen reader listening, and
# fails unless Orca speaks each question (with its options, where it has
# some), the control that has the focus and the verdict; then the dialogs at
# the end of a quiz and for a missing data file. Runs in a private X display
# with its own accessibility bus, and prints everything Orca said.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
. "$TOP/scripts/display.sh"

if [ -z "${TAVIMO_SCREEN_READER_SESSION:-}" ]; then
    ensure_packages "${BUILD_PACKAGES[@]}" orca at-spi2-core dbus dbus-x11 speech-dispatcher \
        speech-dispatcher-espeak-ng espeak-ng procps "${DISPLAY_PACKAGES[@]}"
    build --target tavimo
    # Orca refuses to start beside another one of the same user.
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        echo "An Orca of this user is running; stop it first." >&2
        exit 1
    fi
    home=$(mktemp -d)
    if [ -n "${TAVIMO_KEEP_HOME:-}" ]; then
        echo "Orca's log and the program's messages stay in $home"
    else
        trap 'rm -rf "$home"' EXIT
    fi
    # Speech goes to ALSA's null device: without a sound card the first
    # utterance would block for ever.
    printf 'pcm.!default { type null }\n' >"$home/.asoundrc"
    mkdir -p "$home/.config/speech-dispatcher" "$home/run"
    chmod 700 "$home/run"
    printf '%s\n' 'AudioOutputMethod "alsa"' 'Timeout 3' \
        'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' 'DefaultModule espeak-ng' \
        >"$home/.config/speech-dispatcher/speechd.conf"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_RUNTIME_DIR=$home/run TAVIMO_SCREEN_READER_SESSION=1 \
        dbus-run-session -- "${BASH_SOURCE[0]}" "$@"
    exit
fi

# In the session: the accessibility bus, a window manager and Orca.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
log=$HOME/orca.log
pids=()
stop_all() {
    kill "${pids[@]}" 2>/dev/null || true
    # speech-dispatcher outlives Orca and would hang the next one
    for f in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid; do
        [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null
    done
    stop_display
    # Orca ends some time after its terminal; the next check would find it
    # still running and refuse to start.
    local _
    for _ in $(seq 1 300); do
        pgrep -u "$(id -u)" -x orca >/dev/null || break
        sleep 0.2
    done
    return 0
}
trap stop_all EXIT
start_display 1280x1024
start_accessibility_bus
start_window_manager
# Orca writes its log through a buffer; on a terminal it writes each line.
script -qfec 'orca -d braille -d braille-monitor --debug-file /dev/stdout' "$log" \
    </dev/null >/dev/null 2>&1 &
pids+=($!)

# What Orca said, one utterance a line; in the log one may span lines.
utterances() {
    perl -0777 -ne 'while (/SPEECH OUTPUT: \x27(.*?)\x27 *\{\x27established/sg) {
        (my $u = $1) =~ s/\s*\n\s*/ /g; print "$u\n" }' "$log" 2>/dev/null
}
seen=0
since_mark() { utterances | tail -n +$((seen + 1)); }
# Orca takes the accessibility events into a queue and works through it,
# writing to its log as it goes; on a busy machine it may be far behind the
# program. It is idle once it has taken every event it queued and has
# written nothing for two seconds.
log_changed=$SECONDS
log_size=0
orca_idle() {
    local size
    size=$(wc -c <"$log")
    if [ "$size" != "$log_size" ]; then
        log_size=$size
        log_changed=$SECONDS
        return 1
    fi
    [ $((SECONDS - log_changed)) -ge 2 ] &&
        [ "$(grep -c 'EVENT MANAGER: Queueing' "$log")" = "$(grep -c 'EVENT MANAGER: Dequeued' "$log")" ]
}
# Waits until Orca is idle, up to a bound that only a hung Orca reaches.
settle() {
    local start=$SECONDS
    until orca_idle; do
        [ $((SECONDS - start)) -ge 300 ] && return 0
        sleep 0.2
    done
}
failures=0
# hear PATTERN WHAT [SECONDS]: an utterance since the last key matches
# PATTERN; the first that does is kept in $heard. Given up once Orca has had
# SECONDS (default 10) and is idle, not while it is still working through
# what came before; a program that has just started may not have reached
# the accessibility bus yet, and gets longer.
heard=
hear() {
    local start=$SECONDS floor=${3:-10}
    heard=
    while :; do
        if since_mark | grep -E -q -- "$1"; then
            heard=$(since_mark | grep -E -m1 -- "$1")
            printf '  heard %s: %s\n' "$2" "$heard"
            return 0
        fi
        if orca_idle && [ $((SECONDS - start)) -ge "$floor" ]; then
            break
        fi
        [ $((SECONDS - start)) -ge 300 ] && break
        sleep 0.2
    done
    printf 'FAIL: Orca did not speak %s (/%s/) in %d s. It said:\n' "$2" "$1" $((SECONDS - start))
    since_mark | sed 's/^/    | /'
    failures=$((failures + 1))
}
# press KEYS...: settles, then sends the keys; what Orca says next is heard.
press() {
    settle
    seen=$(utterances | wc -l)
    printf '%s\n' "- $*"
    xdotool key --clearmodifiers "$@"
}
type_text() {
    xdotool type --delay 120 "$1"
}
# choose_kind N: the Nth enabled item of the Quiz menu, opened with Alt+Q,
# which highlights the first, and chosen with the keys.
choose_kind() {
    settle
    seen=$(utterances | wc -l)
    printf '%s\n' "- Alt+Q, Down $(($1 - 1)) times, Return"
    # Alt held down as a hand holds it. Released within a millisecond, as
    # "xdotool key alt+q" does, its release reaches Qt only after Orca has
    # seen it, when the menu is already open, and closes it again.
    xdotool keydown --clearmodifiers Alt_L
    sleep 0.1
    xdotool key q
    sleep 0.1
    xdotool keyup Alt_L
    hear '^Amino acid codes \(I\)' "the menu's first item"
    if [ "$1" -gt 1 ]; then
        xdotool key --clearmodifiers --repeat "$(($1 - 1))" --delay 200 Down
    fi
    sleep 0.5
    xdotool key --clearmodifiers Return
}

for _ in $(seq 1 300); do
    utterances | grep -q '^Screen reader on' && break
    sleep 1
done
utterances | grep -q "^Screen reader on" || { echo "FAIL: Orca did not start" >&2; tail -n 20 "$log" >&2; exit 1; }

name='[A-Za-z ]+'
echo "Amino acid codes (I): typed"
(cd "$TOP/data" && exec "$BUILD_DIR/app/tavimo" 2>>"$HOME/tavimo.err") &
app=$!
pids+=("$app")
wait_for_window "^Amino acids quiz$" 300 >/dev/null || { echo "FAIL: no window" >&2; exit 1; }
seen=0
hear '^Start (push )?button' "the focused button" 60
press Return
hear '^1-letter code text' "the focused edit"
hear "^What are the codes of amino acid $name\\?\$" "the question"
first=$heard
type_text G
press Tab
hear '^3-letter code text' "the next edit"
hear "^What are the codes of amino acid $name\\?\$" "the question with it"
type_text Gly
press Return
hear '^This answer is (correct!|false! Correct is: [A-Z] ; [A-Z][a-z][a-z])\.?$' "the verdict"
press Return
hear "^What are the codes of amino acid $name\\?\$" "the next question"
# A screen reader that kept the note's old name would say the first again.
if [ -n "$heard" ] && [ "$heard" = "$first" ]; then
    echo "FAIL: Orca spoke the first question again"
    failures=$((failures + 1))
fi

echo "Amino acid codes (II): a list"
choose_kind 2
hear '^Start (push )?button' "the focused button"
press Return
hear "^Which amino acid is coded by the letter [A-Z]\\?\$" "the question"
questions=("$heard")
press Tab
hear ' combo box' "the list"
press Down
hear '^arginine' "the next name"
press Return
hear "^This answer is (correct!|false! Correct is: [a-z ]+)\\.?\$" "the verdict"
echo "  ... playing on to the end"
for question in $(seq 2 20); do
    press Return
    hear "^Which amino acid is coded by the letter [A-Z]\\?\$" "question $question"
    questions+=("$heard")
    press Return
    hear "^This answer is " "verdict $question"
done
# Each of the twenty asks for a letter of its own.
distinct=$(printf '%s\n' "${questions[@]}" | awk 'NF && !seen[$0]++' | wc -l)
if [ "$distinct" -ne 20 ]; then
    echo "FAIL: Orca spoke $distinct different questions, not 20"
    failures=$((failures + 1))
fi
hear '^alert End of quiz' "the dialog's title"
hear "^All 20 questions of this quiz are done\\. You answered [0-9]+ questions correctly\\. That is a score of [0-9]+%\\.\$" "the dialog's text"
press Return

# The options after each question, with no key pressed: after Start the
# focus stays on the button, and the next question takes it there from the
# option chosen, which the button then names with the question.
requirement="^What is the nutritive requirement of $name for humans\\? non-essential, semi-essential, essential\\.\$"
echo "Nutritive requirement: radio buttons"
choose_kind 9
hear '^Start (push )?button' "the focused button"
press Return
hear "$requirement" "the question and its options"
press Tab
hear 'radio button' "the focused option"
hear "$requirement" "the question and its options with it"
press space
press Return
hear "^This answer is (correct!|false! Correct is: [a-z -]+)\\.?\$" "the verdict"
press Return
hear '^Answer (push )?button' "the button that takes the focus"
hear "$requirement" "the next question and its options with it"

sidechain="^Which side-chain structure class $name belongs to\\? [a-z]+, [a-z]+, [a-z]+, [a-z]+\\.\$"
echo "Side-chain structure: four options, chosen with the arrows from the button"
choose_kind 6
hear '^Start (push )?button' "the focused button"
press Return
hear "$sidechain" "the question and its four options"
press Down
hear '^([a-z]+ )?selected radio button' "the first option, selected by Down"
press Return
hear "^This answer is (correct!|false! Correct is: [a-z]+)\\.?\$" "the verdict"
press Return
hear '^Answer (push )?button' "the button that takes the focus"
hear "$sidechain" "the next question and its four options with it"
press Left
hear '^([a-z]+ )?selected radio button' "the last option, selected by Left"
press Return
hear "^This answer is (correct!|false! Correct is: [a-z]+)\\.?\$" "the next verdict"
settle
kill "$app" 2>/dev/null || true
# Orca lets go of the program it spoke for before the next one starts.
settle

echo "A folder without aa.txt"
empty=$(mktemp -d)
(cd "$empty" && exec "$BUILD_DIR/app/tavimo" 2>>"$HOME/tavimo.err") &
app=$!
pids+=("$app")
seen=$(utterances | wc -l)
wait_for_window "^Tavimo$" 300 >/dev/null || { echo "FAIL: no failure dialog" >&2; exit 1; }
hear '^alert Tavimo' "the dialog's title" 60
hear 'Press Abort to kill the program' "the dialog's text"
settle
kill "$app" 2>/dev/null || true
rmdir "$empty"

echo
echo "Everything Orca said:"
utterances | sed 's/^/    | /'
if [ "$failures" -ne 0 ]; then
    echo "The program's messages:"
    sed 's/^/    | /' "$HOME/tavimo.err"
    echo "$failures thing(s) not spoken." >&2
    exit 1
fi
echo "A screen reader hears the questions with their options, the focus, the verdicts and the dialogs."
