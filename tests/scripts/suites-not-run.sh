#!/usr/bin/env bash
# scripts/test's closing list of the suites that did not run: it holds this
# run's reasons only, never those an earlier run left in the build folder.
# The build and the suites are stand-ins on PATH.
# Usage: suites-not-run.sh TOP
set -euo pipefail
top=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin" "$tmp/build"
touch "$tmp/build/build.ninja"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
# Every package counts as installed: nothing is installed from a test.
printf '#!/bin/sh\necho "install ok installed"\n' >"$tmp/bin/dpkg-query"
# The suites: each line of $REASONS is a suite that could not run.
cat >"$tmp/bin/ctest" <<'STANDIN'
#!/bin/sh
[ -z "$REASONS" ] || printf '%s\n' "$REASONS" >>"$BUILD/suites-not-run.txt"
exit "${CTEST_STATUS:-0}"
STANDIN
chmod +x "$tmp/bin/cmake" "$tmp/bin/dpkg-query" "$tmp/bin/ctest"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# run REASONS: scripts/test's status; its error output in $tmp/err.
run() {
    local status=0
    echo "tst_old cannot run: an earlier run's reason" >"$tmp/build/suites-not-run.txt"
    REASONS=$1 BUILD=$tmp/build TAVIMO_BUILD_DIR=$tmp/build PATH="$tmp/bin:$PATH" \
        "$top/scripts/test" >/dev/null 2>"$tmp/err" || status=$?
    return "$status"
}

status=0
run "" || status=$?
[ "$status" -eq 0 ] || fail "every suite ran, yet scripts/test exited $status"
grep -q 'earlier run' "$tmp/err" && fail "every suite ran, yet an old reason was printed: $(cat "$tmp/err")"
grep -q 'Not run' "$tmp/err" && fail "every suite ran, yet a list was printed: $(cat "$tmp/err")"

status=0
run "tst_new cannot run: this run's reason" || status=$?
[ "$status" -eq 0 ] || fail "scripts/test exited $status"
grep -qx '  tst_new cannot run: this run.s reason' "$tmp/err" ||
    fail "this run's reason is not printed: $(cat "$tmp/err")"
grep -q 'earlier run' "$tmp/err" && fail "an old reason is printed with the new: $(cat "$tmp/err")"

status=0
CTEST_STATUS=8 run "" || status=$?
[ "$status" -eq 8 ] || fail "a failed suite's status 8 came out as $status"

[ "$failures" -eq 0 ] && echo "ok: scripts/test lists this run's suites that did not run, and only them"
[ "$failures" -eq 0 ]
