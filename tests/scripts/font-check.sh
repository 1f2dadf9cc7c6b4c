#!/usr/bin/env bash
# The build's check of the Liberation Sans it carries: configuring against
# copies of version 2's faces passes; against version 1's, or one face of
# each, it fails. Version 1 is Debian 12's fonts-liberation, taken from the
# package without installing it; on a release without it the faces of
# version 2 stand in, their version strings made "Version 1.".
# Usage: font-check.sh SOURCE_DIR FACES_DIR SCRATCH_DIR NOTES CMAKE_ARGUMENT...
# FACES_DIR is the folder of the faces this build carries.
# "check && ok || fail": echo cannot fail, so fail runs only on a failed check.
# shellcheck disable=SC2015
set -euo pipefail
source_dir=$1 faces=$2 scratch=$3 notes=$4
shift 4
name=script_font_check
mkdir -p "$scratch"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# cannot REASON: the suite cannot run here.
cannot() {
    echo "$name cannot run: $*" >&2
    echo "$name cannot run: $*" >>"$notes"
    [ -n "${TAVIMO_REQUIRE_ALL_SUITES:-}" ] && exit 1
    exit 77
}

# The faces of version 2 are those this build carries.
regular=$faces/LiberationSans-Regular.ttf
[ -f "$regular" ] || cannot "no LiberationSans-Regular.ttf in '$faces'"
mkdir "$tmp/2"
cp "$regular" "$(dirname "$regular")/LiberationSans-Bold.ttf" "$tmp/2/"

# Version 1: installed, or fonts-liberation's files from its package where
# this release's is version 1, fetched once into the scratch folder.
one=
installed=$(dpkg-query -W -f='${Version}' fonts-liberation 2>/dev/null || true)
candidate=$(apt-cache show --no-all-versions fonts-liberation 2>/dev/null |
    sed -n 's/^Version: //p' | head -n 1)
if [ -n "$installed" ] && dpkg --compare-versions "$installed" lt 1:2; then
    one=/usr/share/fonts/truetype/liberation
elif [ -n "$candidate" ] && dpkg --compare-versions "$candidate" lt 1:2; then
    one=$scratch/liberation-$candidate/usr/share/fonts/truetype/liberation
    if [ ! -f "$one/LiberationSans-Bold.ttf" ]; then
        (cd "$tmp" && apt-get download -qq "fonts-liberation=$candidate") >&2 ||
            cannot "apt-get download fonts-liberation=$candidate failed"
        dpkg-deb -x "$tmp"/fonts-liberation_*.deb "$scratch/liberation-$candidate"
    fi
else
    echo "This release has no Liberation Sans 1 (fonts-liberation ${candidate:-unknown}):" \
        "version 2 stands in for it"
    one=$tmp/stand-in
    mkdir "$one"
    for face in Regular Bold; do
        perl -0777 -pe 's/Version 2\./Version 1./g' "$tmp/2/LiberationSans-$face.ttf" \
            >"$one/LiberationSans-$face.ttf"
    done
fi
mkdir "$tmp/1"
cp "$one/LiberationSans-Regular.ttf" "$one/LiberationSans-Bold.ttf" "$tmp/1/"
[ "$(strings -n 8 "$tmp/1/LiberationSans-Regular.ttf" | grep -c '^Version 1\.')" -gt 0 ] ||
    cannot "$one/LiberationSans-Regular.ttf says no version 1"
mkdir "$tmp/mixed"
cp "$tmp/2/LiberationSans-Regular.ttf" "$tmp/1/LiberationSans-Bold.ttf" "$tmp/mixed/"

# configure_with FOLDER CMAKE_ARGUMENT...: the configure's status; its output in $tmp/log.
configure_with() {
    local faces=$1
    shift
    cmake -S "$source_dir" -B "$scratch/build" -DTAVIMO_BUILD_TESTS=OFF \
        -DTAVIMO_LIBERATION_DIR="$faces" "$@" >"$tmp/log" 2>&1
}
for case in 2 1 mixed; do
    status=0
    configure_with "$tmp/$case" "$@" || status=$?
    if [ "$case" = 2 ]; then
        [ "$status" -eq 0 ] && grep -qF "Liberation Sans carried from $tmp/2" "$tmp/log" &&
            echo "ok: version 2's faces are carried" ||
            fail "version 2's faces: $(cat "$tmp/log")"
    else
        [ "$status" -ne 0 ] && grep -q 'No Liberation Sans 2' "$tmp/log" &&
            echo "ok: faces '$case' are refused" ||
            fail "faces '$case' (version 1 from $one) were not refused: $(tail -n 5 "$tmp/log")"
    fi
done
[ "$failures" -eq 0 ]
