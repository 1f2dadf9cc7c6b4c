#!/usr/bin/env bash
# tests/support/with-gtk-theme.sh: where the theme is missing, the suite is
# skipped with its reason, or fails where TAVIMO_REQUIRE_ALL_SUITES is set;
# where everything is there, it runs in an X display and its status counts.
# Usage: with-gtk-theme.sh TOP
# "check && ok || fail": echo cannot fail, so fail runs only on a failed check.
# The sh -c script is quoted on purpose.
# shellcheck disable=SC2015,SC2016
set -euo pipefail
script=$1/tests/support/with-gtk-theme.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run REQUIRE THEME PROGRAM...: the wrapper's status, with its error output
# in $tmp/err and its notes in $tmp/notes.
run() {
    local require=$1 theme=$2 status=0
    shift 2
    rm -f "$tmp/notes"
    if [ -n "$require" ]; then
        TAVIMO_REQUIRE_ALL_SUITES=$require sh "$script" tst_x "$theme" "$tmp/notes" "$@" \
            2>"$tmp/err" || status=$?
    else
        env -u TAVIMO_REQUIRE_ALL_SUITES sh "$script" tst_x "$theme" "$tmp/notes" "$@" \
            2>"$tmp/err" || status=$?
    fi
    return "$status"
}
reason="tst_x cannot run: it needs xvfb-run and xauth (xvfb, xauth) and Qt's GTK theme $tmp/no-theme.so (qt6-gtk-platformtheme)"

for require in "" 1; do
    case $require in
        "") expected=77 how="TAVIMO_REQUIRE_ALL_SUITES unset" ;;
        *) expected=1 how="TAVIMO_REQUIRE_ALL_SUITES=$require" ;;
    esac
    status=0
    run "$require" "$tmp/no-theme.so" true || status=$?
    [ "$status" -eq "$expected" ] && echo "ok: no theme, $how: exit $status" \
        || fail "no theme, $how: exit $status, not $expected"
    grep -qxF "$reason" "$tmp/err" && echo "ok: no theme, $how: the reason is said" \
        || fail "no theme, $how: the reason is not said: $(cat "$tmp/err")"
    [ "$(cat "$tmp/notes" 2>/dev/null)" = "$reason" ] && echo "ok: no theme, $how: the reason is noted" \
        || fail "no theme, $how: the notes hold '$(cat "$tmp/notes" 2>/dev/null)'"
done

# With a theme there (any file will do), the program runs in a display of
# its own and its status is the wrapper's, 77 too.
if command -v xvfb-run >/dev/null && command -v xauth >/dev/null; then
    touch "$tmp/theme.so"
    for code in 0 3 77; do
        status=0
        run 1 "$tmp/theme.so" sh -c '[ -n "$DISPLAY" ] && exit "$1"; exit 99' sh "$code" ||
            status=$?
        [ "$status" -eq "$code" ] && echo "ok: with a theme, the program's exit $code is the suite's" \
            || fail "with a theme, a program's exit $code came out as $status: $(cat "$tmp/err")"
        [ ! -e "$tmp/notes" ] || fail "with a theme, a reason was noted: $(cat "$tmp/notes")"
    done
else
    echo "with a theme: not tried here, no xvfb-run and xauth"
fi
[ "$failures" -eq 0 ]
