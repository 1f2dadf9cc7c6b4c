#!/usr/bin/env bash
# Builds the Windows zip and installer and the Debian package once more, each
# from scratch in a folder of its own (build-rebuild/), and fails unless they
# are byte for byte those of the first build: scripts/build-windows and
# scripts/check-package.sh PACKAGE_BUILD_DIR, run before. diffoscope shows
# what differs. With --package-only, the package alone: CI builds the zip
# and the installer a second time in the Debian 13 check, which compares them
# so too. Usage: scripts/check-rebuild.sh [--package-only] PACKAGE_BUILD_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

windows=yes
if [ "${1:-}" = --package-only ]; then
    windows=no
    shift
fi
if [ $# -ne 1 ]; then
    echo "usage: $0 [--package-only] PACKAGE_BUILD_DIR" >&2
    exit 2
fi
package_dir=$1
WINDOWS_DIR=${TAVIMO_WINDOWS_BUILD_DIR:-$TOP/build-windows}
again=${TAVIMO_REBUILD_DIR:-$TOP/build-rebuild}

ensure_packages diffoscope-minimal
export_source_date_epoch
first=("$package_dir"/tavimo_*.deb)
if [ "$windows" = yes ]; then
    version=$(<"$WINDOWS_DIR/windows/version.txt")
    first+=("$WINDOWS_DIR/tavimo-$version-windows-x86_64.zip" "$WINDOWS_DIR/tavimo-$version-setup.exe")
fi
for file in "${first[@]}"; do
    [ -f "$file" ] || { echo "no $file: build it first" >&2; exit 1; }
done

rm -rf "$again"
mkdir -p "$again"
start=$SECONDS
if [ "$windows" = yes ]; then
    TAVIMO_WINDOWS_BUILD_DIR=$again/windows "$TOP/scripts/build-windows" >"$again/windows.log" 2>&1 ||
        { cat "$again/windows.log" >&2; echo "FAILED: the second Windows build" >&2; exit 1; }
fi
(build_package "$again/package") >"$again/package.log" 2>&1 ||
    { cat "$again/package.log" >&2; echo "FAILED: the second package build" >&2; exit 1; }
echo "second build in $((SECONDS - start)) s (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"

status=0
for file in "${first[@]}"; do
    name=$(basename "$file")
    case $name in
        *.deb) second=$again/package/$name ;;
        *) second=$again/windows/$name ;;
    esac
    if cmp -s "$file" "$second"; then
        echo "same: $name sha256 $(sha256sum <"$file" | cut -d' ' -f1)"
    else
        echo "FAILED: $name differs between $file and $second:" >&2
        diffoscope --no-progress --max-report-size 200000 "$file" "$second" >&2 || true
        status=1
    fi
done
exit "$status"
