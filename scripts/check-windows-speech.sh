#!/usr/bin/env bash
# Plays a question of "Amino acid codes (I)" and of "Amino acid codes (II)"
# from the keyboard with the Windows program under Wine, and fails unless
# each question, each verdict and each name chosen in the closed list reach
# UI Automation's UiaRaiseNotificationEvent once, word for word, which
# Windows screen readers speak. Every notification counts, whichever element
# raises it: the announcer's and Qt's own, such as the list's new value; one
# that no step asked for fails too. Wine's UI Automation has no such call and
# no client, so a stand-in (windows/uia-double) takes the place of
# UIAutomationCore.dll in a Wine prefix of this check's own
# (build-windows/wineprefix-uia) and writes down what Qt tells it. Needs
# scripts/build-windows first.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
. "$TOP/scripts/display.sh"
. "$TOP/scripts/wine.sh"

WINDOWS_DIR=${TAVIMO_WINDOWS_BUILD_DIR:-$TOP/build-windows}
folder=$WINDOWS_DIR/Tavimo
[ -f "$folder/tavimo.exe" ] || { echo "no $folder/tavimo.exe: run scripts/build-windows" >&2; exit 1; }

ensure_packages "${WINE_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}"

fail() { echo "FAILED: $*" >&2; exit 1; }
note() { printf -- '--- %s\n' "$*"; }

cmake --build "$WINDOWS_DIR" --target uiautomationcore-double uia-client
double=$WINDOWS_DIR/windows/uia-double/UIAutomationCore.dll
client=$WINDOWS_DIR/windows/uia-double/uia-client.exe

tmp=$(mktemp -d)
cleanup() {
    [ -z "${WINEPREFIX:-}" ] || /usr/lib/wine/wineserver -k 2>/dev/null || true
    stop_display
    rm -rf "$tmp"
}
trap cleanup EXIT
started=$SECONDS

# A prefix of its own: the stand-in never replaces Wine's library where the
# other checks run.
export WINEPREFIX=$WINDOWS_DIR/wineprefix-uia
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;uiautomationcore=n"

start_display || fail "no X display"
start_window_manager || fail "no window manager"
prepare_wine_prefix "$tmp/wineboot.log" || fail "no Wine prefix"
# Qt loads the library from the system folder only.
cp "$double" "$WINEPREFIX/drive_c/windows/system32/UIAutomationCore.dll"

# What UI Automation was told: EVENT, SENDER and TEXT, tab-separated.
log=$tmp/uia.txt
: >"$log"
export TAVIMO_UIA_LOG="Z:${log//\//\\}"
# Every notification, whichever element raised it, as "SENDER<tab>TEXT".
raised() { awk -F '\t' '$1 == "notification" { print $2 "\t" $3 }' "$log"; }
press() {
    printf '%s\n' "- $*"
    xdotool key --clearmodifiers "$@"
}
# Each amino acid of the data file the program reads, as
# "LETTER<tab>CODE3<tab>NAME<tab>NAME IN CAPITALS".
aminoacids=$(sed 's/\r$//' "$folder/aa.txt" | LC_ALL=C awk '{
    name = substr($0, 7, 13); sub(/ +$/, "", name)
    print substr($0, 1, 1) "\t" substr($0, 3, 3) "\t" name "\t" toupper(name) }')
# lookup COLUMN VALUE FIELD: FIELD of the amino acid whose COLUMN is VALUE.
lookup() {
    awk -F '\t' -v column="$1" -v value="$2" -v field="$3" \
        '$column == value { print $field; exit }' <<<"$aminoacids"
}

# take: the notifications raised since the last take go into $raised_now,
# one a line, and the first one's text into $text; both empty when none came
# in 20 s. An element that raises the same change as another does so at
# once, so what comes within a second of the first belongs to the same step.
taken=0
take() {
    local _ all
    raised_now='' text=''
    for _ in $(seq 1 100); do
        mapfile -t all < <(raised)
        if [ ${#all[@]} -gt "$taken" ]; then
            sleep 1
            mapfile -t all < <(raised)
            raised_now=$(printf '%s\n' "${all[@]:$taken}")
            text=${all[$taken]#*$'\t'}
            taken=${#all[@]}
            return 0
        fi
        sleep 0.2
    done
}
failures=0
# check WHAT EXPECTED: what was just taken is one notification, EXPECTED
# word for word.
check() {
    local count
    count=$(grep -c . <<<"$raised_now" || true)
    if [ "$count" -eq 0 ]; then
        printf 'FAIL: %s was not raised; expected "%s"\n' "$1" "$2"
        failures=$((failures + 1))
    elif [ "$count" -gt 1 ]; then
        printf 'FAIL: %s was raised %d times, expected once as "%s":\n' "$1" "$count" "$2"
        sed 's/^\([^\t]*\)\t\(.*\)/    by \1: \2/' <<<"$raised_now"
        failures=$((failures + 1))
    elif [ "$text" = "$2" ]; then
        printf '  raised %s once, by %s: %s\n' "$1" "${raised_now%%$'\t'*}" "$text"
    else
        printf 'FAIL: %s: raised "%s", expected "%s"\n' "$1" "$text" "$2"
        failures=$((failures + 1))
    fi
}
# The question of the first kind names an amino acid of the data file in
# capitals; its letter goes into $letter.
take_codes_question() {
    take
    local name=${text#What are the codes of amino acid }
    letter=$(lookup 4 "${name%\?}" 1)
    name=$(lookup 1 "$letter" 4)
    check "$1" "What are the codes of amino acid ${name:-<a name of aa.txt in capitals>}?"
}

note "The program, with a UI Automation client"
cd "$folder"
"$wine" tavimo.exe >"$tmp/wine.log" 2>&1 &
window=$(wait_for_window '^Amino acids quiz$' 60) || fail "no window \"Amino acids quiz\" within 60 s"
"$wine" "$client" "Amino acids quiz" 30 >"$tmp/client.log" 2>&1 || fail "the client had no answer from the window"
grep -q "^root	" "$log" || fail "Qt did not load the stand-in UIAutomationCore.dll: $(cat "$log")"
printf '  %s\n' "asked for the window's element: $(awk -F '\t' '$1 == "root" { print $2 " \"" $3 "\""; exit }' "$log")"
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 1

echo "Amino acid codes (I): typed"
press Return
take_codes_question "the question"
xdotool type --delay 120 G
press Tab
xdotool type --delay 120 Gly
press Return
take
if [ "$letter" = G ]; then
    check "the verdict" "This answer is correct!"
else
    check "the verdict" "This answer is false! Correct is: $letter ; $(lookup 1 "$letter" 2)"
fi
press Return
take_codes_question "the next question"

echo "Amino acid codes (II): a list"
# The Quiz menu, opened by a click and gone through with the keys.
echo "- the Quiz menu, Down 2 times, Return"
xdotool mousemove --window "$window" 15 10 click 1
sleep 1
xdotool key --clearmodifiers --repeat 2 --delay 200 Down
sleep 0.5
xdotool key --clearmodifiers Return
sleep 1
press Return
take
letter=${text#Which amino acid is coded by the letter }
letter=$(lookup 1 "${letter%\?}" 1)
check "the question" "Which amino acid is coded by the letter ${letter:-<a letter of aa.txt>}?"
press Tab
sleep 0.5
press Down
take
check "the name chosen" "arginine"
press Down
take
check "the next name chosen" "asparagine"
press Return
take
if [ "$letter" = N ]; then
    check "the verdict" "This answer is correct!"
else
    check "the verdict" "This answer is false! Correct is: $(lookup 1 "$letter" 3)"
fi
# The new question sets the list back to its first name. Qt raises every
# new value of the list, also one the program sets, so the list's own
# "alanine" may come before the question; the announcer tells only the
# question.
press Return
take
reset=$(grep -E "(^|\.)cobAminoAcids"$'\t'"alanine\$" <<<"$raised_now" || true)
if [ -n "$reset" ]; then
    printf '  raised by %s: %s (the list set back)\n' "${reset%%$'\t'*}" "${reset#*$'\t'}"
    raised_now=$(grep -vxF "$reset" <<<"$raised_now" || true)
    text=${raised_now%%$'\n'*}
    text=${text#*$'\t'}
fi
letter=${text#Which amino acid is coded by the letter }
letter=$(lookup 1 "${letter%\?}" 1)
check "the next question" "Which amino acid is coded by the letter ${letter:-<a letter of aa.txt>}?"

# Nothing more may come: each notification belongs to a step above.
sleep 2
mapfile -t all < <(raised)
if [ ${#all[@]} -gt "$taken" ]; then
    echo "FAIL: raised after the last step:"
    printf '%s\n' "${all[@]:$taken}" | sed 's/^\([^\t]*\)\t\(.*\)/    by \1: \2/'
    failures=$((failures + 1))
fi

echo
echo "Everything UI Automation was told (event, sender, text):"
sed 's/^/    | /' "$log"
echo "in $((SECONDS - started)) s"
if [ "$failures" -ne 0 ]; then
    echo "$failures thing(s) not raised as expected." >&2
    exit 1
fi
echo "Windows screen readers are told each question, each verdict and the name chosen, once each."
