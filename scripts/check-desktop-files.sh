#!/bin/sh
# Validates the configured desktop entry in BUILD_DIR/data/ and the AppStream
# metainfo. Usage: scripts/check-desktop-files.sh BUILD_DIR
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build_dir=$1
data_src=$(cd "$(dirname "$0")/../data" && pwd)

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "check-desktop-files.sh: $tool not found" >&2
        exit 1
    fi
done

status=0

found=0
for desktop in "$build_dir"/data/*.desktop; do
    [ -e "$desktop" ] || continue
    found=$((found + 1))
    echo "desktop-file-validate $desktop"
    desktop-file-validate "$desktop" || status=1
    # An @VAR@ left over means configure_file did not substitute it.
    if grep -n '@[A-Za-z_][A-Za-z0-9_]*@' "$desktop"; then
        echo "$desktop: unsubstituted CMake variable" >&2
        status=1
    fi
    # desktop-file-validate only warns about a relative or empty Path=,
    # with which the program would not find its data file.
    path_line=$(sed -n 's/^Path=//p' "$desktop")
    case $path_line in
        /*) ;;
        *) echo "$desktop: Path= is not an absolute path: '$path_line'" >&2
           status=1 ;;
    esac
done
if [ "$found" -eq 0 ]; then
    echo "check-desktop-files.sh: no .desktop file in $build_dir/data/ (configure first)" >&2
    exit 1
fi

found=0
for metainfo in "$data_src"/*.metainfo.xml; do
    [ -e "$metainfo" ] || continue
    found=$((found + 1))
    echo "appstreamcli validate --no-net $metainfo"
    appstreamcli validate --no-net "$metainfo" || status=1
done
if [ "$found" -eq 0 ]; then
    echo "check-desktop-files.sh: no .metainfo.xml file in $data_src" >&2
    status=1
fi

if [ "$status" -eq 0 ]; then
    echo "desktop files: all valid"
else
    echo "desktop files: validation FAILED" >&2
fi
exit "$status"
