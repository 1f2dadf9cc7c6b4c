#!/usr/bin/env bash
# Builds the Debian package in BUILD_DIR (configured here with the prefix
# /usr), unpacks it into a temporary root and checks what it installs; then
# starts the unpacked program in its unpacked data folder under Xvfb.
# scripts/lint-package.sh then runs lintian and hardening-check on it.
# Exits non-zero on any failure. BUILD_DIR is best one of its own: it is
# (re)configured as a Release build for /usr without the tests.
# Usage: scripts/check-package.sh BUILD_DIR
# "check && pass || fail": pass only echoes, so fail runs only on a failed
# check. The sh -c script is quoted on purpose.
# shellcheck disable=SC2015,SC2016
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=display.sh
. "$TOP/scripts/display.sh"

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build_dir=$1

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" desktop-file-utils appstream man-db \
    "${DISPLAY_PACKAGES[@]}"

app_id=io.github.tavimo.Tavimo
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

echo "=== Build and package in $build_dir"
build_package "$build_dir"
debs=("$build_dir"/tavimo_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one tavimo_*.deb in $build_dir, found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
echo "package: $deb"

tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT
root=$tmp/root

echo
echo "=== Control fields"
dpkg-deb -I "$deb" | tee "$tmp/info"
# field NAME: the value of a control field.
field() { sed -n "s/^ $1: //p" "$tmp/info"; }
[ "$(field Package)" = tavimo ] && pass "Package: tavimo" || fail "Package is '$(field Package)'"
[ "$(field Section)" = education ] && pass "Section: education" \
    || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "Tavimo developers <tavimo@example.org>" ] && pass "Maintainer" \
    || fail "Maintainer is '$(field Maintainer)'"
version=$(sed -n 's/^project(Tavimo VERSION \([0-9.]*\).*/\1/p' "$TOP/CMakeLists.txt")
[ -n "$version" ] && [ "$(field Version)" = "$version" ] && pass "Version: $version" \
    || fail "Version is '$(field Version)', the project's is '$version'"
# Whole package names, so that e.g. libqt6widgets6-dev would not count.
has_package() { sed 's/[,|]/\n/g' | sed 's/^ *//; s/[ (].*//' | grep -qx "$1"; }
# The packages that hold Qt's libraries here: their names differ between
# releases (libqt6core6 became libqt6core6t64 in Debian 13).
for lib in Widgets Gui Core; do
    file=$(readlink -f "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/libQt6$lib.so.6")
    owner=$(dpkg-query -S "$file" 2>/dev/null | sed -n '1s/:.*//p')
    if [ -z "$owner" ]; then
        fail "no package holds $file"
    else
        field Depends | has_package "$owner" && pass "Depends on $owner" \
            || fail "no Depends on $owner, which holds $file"
    fi
done
# meets PACKAGE VERSION: whether that package at that version is one of the
# Recommends' alternatives, its version compared as apt compares it.
meets() {
    local name relation
    while read -r name relation; do
        [ "$name" = "$1" ] || continue
        [ -z "$relation" ] && return 0
        # shellcheck disable=SC2046 # "(>= 1:2)" is an operator and a version
        set -- "$1" "$2" $(sed 's/[()]//g; s/^\([<>=]*\) */\1 /' <<<"$relation")
        dpkg --compare-versions "$2" "$3" "$4" && return 0
    done < <(field Recommends | sed 's/[,|]/\n/g; s/^ *//')
    return 1
}
# Liberation Sans 2 on either release, never Debian 12's version 1.
for candidate in "fonts-liberation2 2.1.5-1" "fonts-liberation 1:2.1.5-3"; do
    meets "${candidate% *}" "${candidate#* }" && pass "Recommends: $candidate meets it" \
        || fail "Recommends '$(field Recommends)': $candidate does not meet it"
done
meets fonts-liberation 1:1.07.4-11 \
    && fail "Recommends '$(field Recommends)': Debian 12's fonts-liberation 1:1.07.4-11 meets it" \
    || pass "Recommends: Debian 12's fonts-liberation 1:1.07.4-11 does not meet it"

echo
echo "=== Installed layout"
dpkg-deb -x "$deb" "$root"
dpkg-deb -c "$deb" >"$tmp/contents"
# Every file in a system package belongs under /usr, none under /usr/local.
outside=$(awk '{ print $NF }' "$tmp/contents" | grep -v -e '^\./$' -e '^\./usr/' -e '^\./usr$' \
    || true)
[ -z "$outside" ] && pass "all files under /usr" || fail "files outside /usr: $outside"
grep -q ' \./usr/local/' "$tmp/contents" && fail "files under /usr/local" || true
# Whatever the builder's umask: folders 0755, files 0644 or 0755.
odd=$(awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/ { print $1, $NF }' "$tmp/contents")
[ -z "$odd" ] && pass "folders 0755, files 0644 or 0755" || fail "other permissions: $odd"
# Packed again as an ordinary user on Debian 13 would pack it, under umask
# 002 (the ar members then differ, which build_package's umask 022 is for):
# the same files and folders, with the same permissions.
if (cd "$build_dir" && umask 002 && cpack -G DEB -B "$tmp/umask002") >"$tmp/umask002.log" 2>&1; then
    dpkg-deb -c "$tmp/umask002"/tavimo_*.deb >"$tmp/contents002"
    diff -u "$tmp/contents" "$tmp/contents002" >"$tmp/umask002.diff" \
        && pass "packed under umask 002: the same files, folders and permissions" \
        || fail "packed under umask 002, other contents:" \
            "$(grep '^+[^+]' "$tmp/umask002.diff" | awk '{ print $1, $NF }' | tr '\n' ' ')"
else
    fail "cpack under umask 002: $(tail -n 20 "$tmp/umask002.log")"
fi

[ -f "$root/usr/bin/tavimo" ] && [ -x "$root/usr/bin/tavimo" ] && pass "usr/bin/tavimo" \
    || fail "usr/bin/tavimo missing or not executable"
if readelf -d "$root/usr/bin/tavimo" 2>/dev/null | grep -E 'RPATH|RUNPATH'; then
    fail "usr/bin/tavimo keeps a run path into the build tree"
fi
# Stripped as dh_strip strips: no symbols, no debug data, no compiler versions.
sections=$(readelf -SW "$root/usr/bin/tavimo" 2>/dev/null |
    sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\).*/\1/p')
unneeded=$(grep -x -E '\.symtab|\.debug_.*|\.comment|\.note' <<<"$sections" | tr '\n' ' ' || true)
[ -n "$sections" ] && [ -z "$unneeded" ] && pass "usr/bin/tavimo stripped" \
    || fail "usr/bin/tavimo keeps sections: ${unneeded:-(no sections read)}"
cmp -s "$root/usr/share/tavimo/aa.txt" "$TOP/data/aa.txt" && pass "usr/share/tavimo/aa.txt" \
    || fail "usr/share/tavimo/aa.txt missing or not the shipped data file"

# gzip -9n: no name (flags 0), no time stamp, maximum compression (XFL 2).
gzip_9n() {
    [ "$(od -An -tx1 -N10 "$1" | tr -d ' \n')" = 1f8b0800000000000203 ]
}
doc=$root/usr/share/doc/tavimo
cmp -s "$doc/copyright" "$TOP/packaging/copyright" && pass "usr/share/doc/tavimo/copyright" \
    || fail "usr/share/doc/tavimo/copyright missing or not packaging/copyright"
if [ -f "$doc/changelog.gz" ]; then
    gzip_9n "$doc/changelog.gz" && pass "changelog.gz made with gzip -9n" \
        || fail "changelog.gz has a name, a time stamp or less compression"
    gzip -dc "$doc/changelog.gz" >"$tmp/changelog"
    cmp -s "$tmp/changelog" "$TOP/packaging/changelog" && pass "changelog.gz as in packaging/" \
        || fail "changelog.gz is not packaging/changelog"
    changelog_version=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)
    [ "$changelog_version" = "$(field Version)" ] && pass "changelog's version $changelog_version" \
        || fail "changelog's latest version is '$changelog_version'," \
            "the package's '$(field Version)'"
else
    fail "usr/share/doc/tavimo/changelog.gz missing"
fi
cmp -s "$doc/README.data.md" "$TOP/data/README.md" && pass "usr/share/doc/tavimo/README.data.md" \
    || fail "usr/share/doc/tavimo/README.data.md missing or not data/README.md"
[ -f "$root/usr/share/lintian/overrides/tavimo" ] && pass "lintian overrides" \
    || fail "usr/share/lintian/overrides/tavimo missing"

manpage=$root/usr/share/man/man1/tavimo.1.gz
if [ -f "$manpage" ]; then
    gzip_9n "$manpage" && pass "tavimo.1.gz made with gzip -9n" \
        || fail "tavimo.1.gz has a name, a time stamp or less compression"
    gzip -dc "$manpage" | cmp -s - "$TOP/data/tavimo.1" && pass "tavimo.1.gz is data/tavimo.1" \
        || fail "tavimo.1.gz is not data/tavimo.1"
    # What lintian runs: any message of groff or man is a fault of the page.
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$manpage" \
        >"$tmp/man.txt" 2>"$tmp/man.err" || true
    [ ! -s "$tmp/man.err" ] && grep -q '^ *tavimo - quiz for learning' "$tmp/man.txt" \
        && pass "man --warnings renders tavimo(1) without warnings" \
        || fail "man --warnings on tavimo(1): $(head -c 2000 "$tmp/man.err")"
else
    fail "usr/share/man/man1/tavimo.1.gz missing"
fi

desktop=$root/usr/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
    pass "usr/share/applications/$app_id.desktop"
    path_line=$(sed -n 's/^Path=//p' "$desktop")
    [ "$path_line" = /usr/share/tavimo ] && pass "Path=/usr/share/tavimo" \
        || fail "desktop entry has Path=$path_line"
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    [ "$exec_line" = tavimo ] && pass "Exec=tavimo" || fail "desktop entry has Exec=$exec_line"
    icon_line=$(sed -n 's/^Icon=//p' "$desktop")
    [ "$icon_line" = "$app_id" ] && pass "Icon=$app_id" || fail "desktop entry has Icon=$icon_line"
    echo "desktop-file-validate $desktop"
    desktop-file-validate "$desktop" && pass "desktop-file-validate" \
        || fail "desktop-file-validate"
    # An @VAR@ left over means configure_file did not substitute it.
    ! grep -n '@[A-Za-z_][A-Za-z0-9_]*@' "$desktop" && pass "no unsubstituted variable" \
        || fail "unsubstituted variable in the desktop entry"
else
    fail "usr/share/applications/$app_id.desktop missing"
fi

metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
    pass "usr/share/metainfo/$app_id.metainfo.xml"
    echo "appstreamcli validate --no-net $metainfo"
    status=0
    appstreamcli validate --no-net --format=yaml "$metainfo" >"$tmp/appstream.yaml" || status=$?
    # Every issue above pedantic fails, infos too: AppStream tells of a
    # deprecated tag only as an info. Validators before 1.0 (0.16 on Debian
    # 12) know no <developer>, the form 1.0 asks for, and say so once.
    validator=$(sed -n 's/^Validator: //p' "$tmp/appstream.yaml")
    # One line an issue: severity, tag, hint.
    all=$(awk '/^- tag: / { if (tag) print severity, tag, hint; tag = $3; severity = hint = "" }
               /^  severity: / { severity = $2 }
               /^  hint: / { hint = substr($0, 9) }
               END { if (tag) print severity, tag, hint }' "$tmp/appstream.yaml")
    [ -z "$all" ] || awk '{ print "  " $0 }' <<<"$all"
    issues=$(grep -v '^pedantic ' <<<"$all" || true)
    known=
    if [ -n "$validator" ] && dpkg --compare-versions "$validator" lt 1.0; then
        issues=$(grep -vx 'info unknown-tag developer' <<<"$issues" || true)
        known=", but the unknown <developer> of a validator before 1.0"
    fi
    [ "$status" -eq 0 ] && [ -n "$validator" ] && [ -z "$issues" ] \
        && pass "appstreamcli validate ${validator}: no issue above pedantic$known" \
        || fail "appstreamcli validate ${validator:-(no report)}, exit $status: ${issues//$'\n'/; }"
    ! grep -n '@[A-Za-z_][A-Za-z0-9_]*@' "$metainfo" && pass "no unsubstituted variable" \
        || fail "unsubstituted variable in the metainfo"
else
    fail "usr/share/metainfo/$app_id.metainfo.xml missing"
fi

icons=$root/usr/share/icons/hicolor
for size in 16 24 32 48 128 256; do
    icon=$icons/${size}x$size/apps/$app_id.png
    # A PNG's IHDR holds the width and height as 32-bit big-endian numbers.
    if [ -f "$icon" ]; then
        dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{
            printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                            $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
        [ "$dims" = "${size}x$size" ] && pass "hicolor ${size}x$size icon" \
            || fail "hicolor ${size}x$size icon is $dims"
    else
        fail "hicolor ${size}x$size icon missing"
    fi
done
svg=$icons/scalable/apps/$app_id.svg
[ -f "$svg" ] && grep -q '<svg' "$svg" && pass "hicolor scalable icon" \
    || fail "hicolor scalable icon missing or no SVG"

echo
echo "=== Start of the unpacked program"
# Started in its unpacked data folder, the program shows its main window;
# without aa.txt it shows only the load error dialog. Both stay open, so the
# names of the mapped windows tell them apart (the main window exists, unmapped,
# behind the dialog). windows_when FOLDER PATTERN starts the program in FOLDER
# and prints those names once one matches PATTERN, or after ten seconds.
windows_when() {
    sh -c '
        mapped() {
            xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"\(.*\)\": .*/\1 \2/p" |
                while read -r id name; do
                    xwininfo -id "$id" | grep -q "Map State: IsViewable" && echo "$name"
                done
        }
        cd "$1" || exit 1
        QT_QPA_PLATFORM=xcb "$2" 2>"$4" &
        pid=$!
        for _ in $(seq 50); do
            mapped | grep -E "$3" >/dev/null && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        mapped
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        exit 0' sh "$1" "$root/usr/bin/tavimo" "$2" "$tmp/stderr"
}
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ -x "$root/usr/bin/tavimo" ]; then
    start_display || fail "no X display"
    names=$(windows_when "$root/usr/share/tavimo" '^Amino acids quiz')
    if grep -q '^Amino acids quiz' <<<"$names"; then
        pass "started in usr/share/tavimo, main window \"$(grep -m1 '^Amino acids quiz' <<<"$names")\""
    else
        fail "no main window when started in usr/share/tavimo; windows: $(tr '\n' ' ' <<<"$names")"
        cat "$tmp/stderr" >&2
    fi
    # The same check where there is no data file must see the dialog only,
    # or it proves nothing.
    mkdir "$tmp/empty"
    names=$(windows_when "$tmp/empty" '^Tavimo$')
    if grep -qx 'Tavimo' <<<"$names" && ! grep -q '^Amino acids quiz' <<<"$names"; then
        pass "without aa.txt only the load error dialog shows"
    else
        fail "without aa.txt the windows are: $(tr '\n' ' ' <<<"$names")"
    fi
fi

echo
if [ "$failures" -eq 0 ]; then
    echo "package: all checks passed ($deb)"
else
    echo "package: $failures check(s) FAILED" >&2
    exit 1
fi
