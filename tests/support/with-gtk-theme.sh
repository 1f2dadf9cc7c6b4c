#!/bin/sh
# Runs a suite under GTK's platform theme in an X display of its own, or,
# where this machine lacks them, says why it cannot: into NOTES too, which
# scripts/test prints at its end. Exits 77, which CTest counts as skipped,
# or 1 where TAVIMO_REQUIRE_ALL_SUITES is set (CI).
# Usage: with-gtk-theme.sh NAME THEME_PLUGIN NOTES PROGRAM...
name=$1 theme=$2 notes=$3
shift 3
if command -v xvfb-run >/dev/null && command -v xauth >/dev/null && [ -e "$theme" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
fi
reason="$name cannot run: it needs xvfb-run and xauth (xvfb, xauth) and Qt's GTK theme $theme (qt6-gtk-platformtheme)"
echo "$reason" >&2
echo "$reason" >>"$notes"
[ -n "${TAVIMO_REQUIRE_ALL_SUITES:-}" ] && exit 1
exit 77
