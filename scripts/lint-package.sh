#!/usr/bin/env bash
# Checks the Debian package that scripts/check-package.sh built in BUILD_DIR
# as a Debian packager would: lintian (failing on any error or warning, and
# showing infos and overridden tags), hardening-check on the installed
# program, and the copyright file's machine-readable format.
# Usage: scripts/lint-package.sh BUILD_DIR
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build_dir=$1

ensure_packages lintian devscripts python3-debian

debs=("$build_dir"/tavimo_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one tavimo_*.deb in $build_dir (scripts/check-package.sh builds it)," \
        "found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"
failures=0

echo "=== lintian $deb"
# --allow-root: CI runs as root, where lintian would warn on every run.
if lintian --allow-root --fail-on error,warning --display-info --show-overrides "$deb"; then
    echo "ok: lintian: no errors or warnings"
else
    echo "FAIL: lintian found errors or warnings (lintian-explain-tags TAG says more)" >&2
    failures=$((failures + 1))
fi

echo
echo "=== hardening-check usr/bin/tavimo"
# Control flow protection needs every object marked for CET, and the C
# runtime start files of Debian 12 and 13 are not, so no program on them can
# pass that check, though ours is built with -fcf-protection. hardening-check
# from devscripts 2.25 (Debian 13) also checks branch protection, which it
# finds only as AArch64's BTI and PAC: it is asked for there alone.
skipped=(--nocfprotection)
# The whole help first: grep -q would stop reading, and the pipe fail.
help=$(hardening-check --help 2>&1 || true)
if grep -q -- --nobranchprotection <<<"$help" && [ "$(dpkg-deb -f "$deb" Architecture)" != arm64 ]; then
    skipped+=(--nobranchprotection)
fi
if hardening-check "${skipped[@]}" "$tmp/root/usr/bin/tavimo"; then
    echo "ok: hardening-check"
else
    echo "FAIL: hardening-check" >&2
    failures=$((failures + 1))
fi

echo
echo "=== usr/share/doc/tavimo/copyright"
# python-debian parses the format; what it lets pass is checked here: the
# format's URL, Files: * first, a text for every licence named, and Files
# patterns that still match files of the source tree.
git -C "$TOP" ls-files >"$tmp/sources"
if /usr/bin/python3 - "$tmp/root/usr/share/doc/tavimo/copyright" "$tmp/sources" <<'EOF'; then
import fnmatch
import sys
import warnings

from debian import copyright

warnings.simplefilter("error")
problems = []
with open(sys.argv[1], encoding="utf-8") as text:
    parsed = copyright.Copyright(text, strict=True)
with open(sys.argv[2], encoding="utf-8") as listing:
    sources = listing.read().splitlines()

dep5 = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
if parsed.header.format != dep5:
    problems.append(f"Format is {parsed.header.format!r}, not {dep5!r}")
files = list(parsed.all_files_paragraphs())
if not files or files[0].files != ("*",):
    problems.append("the first Files paragraph is not Files: *")
texts = {}
for paragraph in parsed.all_license_paragraphs():
    if not paragraph.license.text.strip():
        problems.append(f"License paragraph {paragraph.license.synopsis!r} has no text")
    texts[paragraph.license.synopsis] = paragraph.license.text
for paragraph in files:
    name = paragraph.license.synopsis
    if not paragraph.license.text.strip() and not texts.get(name, "").strip():
        problems.append(f"no text for licence {name!r} of {' '.join(paragraph.files)}")
    for pattern in paragraph.files:
        if not fnmatch.filter(sources, pattern):
            problems.append(f"Files pattern {pattern!r} matches no file of the source tree")
for problem in problems:
    print(f"copyright: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
    echo "ok: copyright is machine-readable and covers its licences"
else
    echo "FAIL: copyright" >&2
    failures=$((failures + 1))
fi

echo
if [ "$failures" -eq 0 ]; then
    echo "lint: all checks passed ($deb)"
else
    echo "lint: $failures check(s) FAILED" >&2
    exit 1
fi
