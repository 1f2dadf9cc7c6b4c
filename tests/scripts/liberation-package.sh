#!/usr/bin/env bash
# scripts/common.sh's choice of the Liberation Sans 2 package, against a
# stand-in apt-cache that offers each release's fonts-liberation.
# Usage: liberation-package.sh TOP
set -euo pipefail
top=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
cat >"$tmp/bin/apt-cache" <<'STANDIN'
#!/bin/sh
[ -n "$CANDIDATE" ] || exit 100
printf 'Package: fonts-liberation\nVersion: %s\nArchitecture: all\n\n' "$CANDIDATE"
STANDIN
chmod +x "$tmp/bin/apt-cache"

failures=0
# expect CANDIDATE PACKAGE: with CANDIDATE as fonts-liberation's version
# ("" for none), the scripts install PACKAGE.
expect() {
    local got
    got=$(CANDIDATE=$1 PATH="$tmp/bin:$PATH" bash -c '. "$1/scripts/common.sh"; echo "$LIBERATION_PACKAGE"' \
        sh "$top")
    if [ "$got" = "$2" ]; then
        echo "ok: fonts-liberation ${1:-(none)}: $got"
    else
        echo "FAIL: fonts-liberation ${1:-(none)}: $got, not $2" >&2
        failures=$((failures + 1))
    fi
}
expect 1:1.07.4-11 fonts-liberation2 # Debian 12
expect 1:1.07.4 fonts-liberation2
expect 1:2.1.5-3 fonts-liberation # Debian 13
expect 1:2.00.1-1 fonts-liberation
expect "" fonts-liberation2 # no such package known
[ "$failures" -eq 0 ]
