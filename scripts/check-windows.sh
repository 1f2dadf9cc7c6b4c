#!/usr/bin/env bash
# Checks what scripts/build-windows made: the licence texts in the program
# folder, the resources of tavimo.exe and the installer's version
# information; then under Wine in a private prefix (build-windows/wineprefix)
# the whole test suite on the offscreen platform, the program's window and
# its failure dialog under Xvfb with a window manager, the installer's silent
# install and uninstall in both modes, and an interactive install whose last
# page starts the program. Leaves screenshots in build-windows/.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
. "$TOP/scripts/display.sh"
. "$TOP/scripts/wine.sh"

WINDOWS_DIR=${TAVIMO_WINDOWS_BUILD_DIR:-$TOP/build-windows}
folder=$WINDOWS_DIR/Tavimo
[ -f "$folder/tavimo.exe" ] || { echo "no $folder/tavimo.exe: run scripts/build-windows" >&2; exit 1; }
version=$(<"$WINDOWS_DIR/windows/version.txt")
setup=$WINDOWS_DIR/tavimo-$version-setup.exe

ensure_packages "${WINE_PACKAGES[@]}" "${DISPLAY_PACKAGES[@]}" imagemagick icoutils

fail() { echo "FAILED: $*" >&2; exit 1; }
note() { printf -- '--- %s\n' "$*"; }

tmp=$(mktemp -d)
cleanup() {
    [ -z "${WINEPREFIX:-}" ] || /usr/lib/wine/wineserver -k 2>/dev/null || true
    stop_display
    rm -rf "$tmp"
}
trap cleanup EXIT

note "Licence texts in the program folder"
# Debian's copyright files name full texts by their place on Debian, which
# the folder holds as licences\common-licenses\<name>.txt.
missing=''
while IFS= read -r reference; do
    name=${reference##*/}
    [ -s "$folder/licences/common-licenses/$name.txt" ] ||
        missing+=" ${reference%%:*} names $name;"
done < <(cd "$folder" && grep -roE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+-]' \
    --include='*.txt' . | LC_ALL=C sort -u)
# Our own notes name the files beside them, e.g. ..\COPYING.txt.
for note in README.txt licences/README.txt licences/Qt-source.txt; do
    [ -f "$folder/$note" ] || fail "no $note"
    while IFS= read -r name; do
        [ -s "$(dirname "$folder/$note")/${name//\\//}" ] || missing+=" $note names $name;"
    done < <(grep -oE '([A-Za-z0-9_.-]+\\)*[A-Za-z0-9_.+-]+\.txt' "$folder/$note" | LC_ALL=C sort -u)
done
[ -z "$missing" ] || fail "licence texts missing:$missing"
echo "licences\\common-licenses: $(cd "$folder/licences/common-licenses" && echo *)"

note "Resources of tavimo.exe"
exe=$folder/tavimo.exe
# The icon group comes out as a whole .ico.
wrestool -x -t 14 -o "$tmp/group.ico" "$exe"
icons=$(icotool -l "$tmp/group.ico" |
    sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/p' |
    sort -n | tr '\n' ' ')
[ "$icons" = "16x16x32 20x20x32 24x24x32 32x32x32 40x40x32 48x48x32 128x128x32 256x256x32 " ] ||
    fail "icon group holds: $icons"
echo "icon group: $icons"
wrestool -x --raw -t 24 -n 1 -o "$tmp/manifest.xml" "$exe"
manifest=$(tr -s ' \n\r\t' ' ' <"$tmp/manifest.xml")
for expected in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
    '>true/pm</dpiAware>' '>PerMonitorV2</dpiAwareness>'; do
    [[ $manifest == *"$expected"* ]] || fail "the manifest lacks $expected"
done
echo "manifest: common controls 6.0, asInvoker, DPI aware per monitor (v2)"
IFS=. read -r -a parts <<<"$version.0.0.0"
version4=$(IFS=.; echo "${parts[*]:0:4}")
[[ $manifest == *'<assemblyIdentity type="win32" name="Tavimo" version="'"$version4"'"'* ]] ||
    fail "the manifest's assemblyIdentity is not version $version4"
# "key=value" for each string of a version resource; the strings are UTF-16,
# each key followed by its value.
version_strings() {
    wrestool -x --raw -t 16 "$1" | iconv -c -f UTF-16LE -t UTF-8 | tr '\0' '\n' | awk '
        key != "" && $0 != "" { print key "=" $0; key = ""; next }
        match($0, /(CompanyName|FileDescription|FileVersion|InternalName|LegalCopyright|OriginalFilename|ProductName|ProductVersion)$/) {
            key = substr($0, RSTART)
        }'
}
copyright="Copyright © $(sed -n 's/^Copyright: *//p' "$TOP/packaging/copyright" | head -1)"
for binary in "$exe" "$setup"; do
    strings=$(version_strings "$binary")
    printf '%s\n' "$strings" | sed "s|^|$(basename "$binary"): |"
    for expected in "ProductVersion=$version" "LegalCopyright=$copyright" \
        "FileVersion=$([ "$binary" = "$exe" ] && echo "$version4" || echo "$version")"; do
        grep -qxF "$expected" <<<"$strings" || fail "$(basename "$binary") lacks $expected"
    done
done

note "Wine prefix"
export WINEPREFIX=$WINDOWS_DIR/wineprefix
# No Mono or Gecko prompts, no menu entries on the host for shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# One X server with a window manager for everything, so that windows get frames.
start_display || fail "no X display"
start_window_manager || fail "no window manager"
prepare_wine_prefix "$tmp/wineboot.log" || fail "no Wine prefix"

note "Test suite under Wine"
start=$SECONDS
cmake --build "$WINDOWS_DIR" --parallel "$(nproc)"
export TAVIMO_WINE_TEST_LOGS=$tmp/test-logs
mkdir "$TAVIMO_WINE_TEST_LOGS"
status=0
# Wine's services up once, and kept up between the suites: two programs
# starting Wine's services at the same moment can hang.
"$wineserver" -p
"$wine" cmd /c exit
ctest --test-dir "$WINDOWS_DIR" --output-on-failure -j "$(nproc)" || status=$?
"$wineserver" -k
for log in "$TAVIMO_WINE_TEST_LOGS"/*.txt; do
    printf '%-22s %s\n' "$(basename "$log" .txt)" "$(grep '^Totals:' "$log" || echo 'no totals')"
    grep -A1 '^SKIP' "$log" | grep -v '^--$' | sed 's/^/    /' || true
done
[ "$status" -eq 0 ] || fail "tests under Wine"
echo "suite built and run in $((SECONDS - start)) s"

visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# Ends every Wine process, and the last one started with start_wine.
wine_pid=''
start_wine() {
    "$@" >"$tmp/wine.log" 2>&1 &
    wine_pid=$!
}
stop_wine() {
    "$wineserver" -k 2>/dev/null || true
    wait "$wine_pid" 2>/dev/null || true
}
# Checks that the quiz window opens with its data; the program is started by
# the given command, in the current folder.
expect_quiz_window() {
    local start=$SECONDS id
    start_wine "$@"
    id=$(wait_for_window '^Amino acids quiz$' 60) ||
        fail "no window \"Amino acids quiz\" within 60 s; $(visible '^Tavimo$' &&
            echo 'the failure dialog "Tavimo" is shown')"
    echo "window \"Amino acids quiz\" after $((SECONDS - start)) s"
    ! visible '^Tavimo$' || fail 'the failure dialog "Tavimo" is shown'
}

note "The program from its folder"
cd "$folder"
expect_quiz_window "$wine" tavimo.exe
sleep 2 # the first paint
import -window root "$WINDOWS_DIR/tavimo-wine.png"
echo "screenshot: $WINDOWS_DIR/tavimo-wine.png"
stop_wine

note "The program from a folder without aa.txt"
mkdir "$tmp/empty"
cd "$tmp/empty"
start=$SECONDS
start_wine "$wine" "$exe"
wait_for_window '^Tavimo$' 60 >/dev/null || fail 'no failure dialog "Tavimo" within 60 s'
echo "failure dialog \"Tavimo\" after $((SECONDS - start)) s"
! visible '^Amino acids quiz$' || fail 'the quiz window opened without its data'
sleep 1
import -window root "$WINDOWS_DIR/tavimo-wine-no-data.png"
stop_wine

# The value of a registry entry as Wine stores it (backslash escapes undone).
reg_value() {
    SECTION="[$2]" NAME="\"$3\"=" awk '
        index($0, ENVIRON["SECTION"]) == 1 { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && index($0, ENVIRON["NAME"]) == 1 { print substr($0, length(ENVIRON["NAME"]) + 1); exit }
    ' "$1" | sed -e 's/^"//' -e 's/"$//' -e 's/\\\(.\)/\1/g'
}
uninstall_key='Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavimo'
user=$(id -un)
for mode in AllUsers CurrentUser; do
    note "Installer, /S /$mode"
    if [ "$mode" = AllUsers ]; then
        installed="$WINEPREFIX/drive_c/Program Files/Tavimo"
        link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavimo.lnk"
        registry=$WINEPREFIX/system.reg
    else
        installed="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Tavimo"
        link="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavimo.lnk"
        registry=$WINEPREFIX/user.reg
    fi
    start=$SECONDS
    "$wine" "$setup" /S "/$mode" >"$tmp/wine.log" 2>&1 || fail "setup exited with $?"
    "$wineserver" -w
    echo "installed in $((SECONDS - start)) s"
    diff -r -x uninstall.exe "$folder" "$installed" || fail "the installed files differ from $folder"
    [ -f "$installed/uninstall.exe" ] || fail "no uninstall.exe"
    [ -f "$link" ] || fail "no Start menu shortcut $link"
    uninstall=$(reg_value "$registry" "$uninstall_key" UninstallString)
    [ -n "$uninstall" ] || fail "no uninstaller registered in $registry"
    [ "$(reg_value "$registry" "$uninstall_key" DisplayVersion)" = "$version" ] ||
        fail "registered version is not $version"
    echo "registered: $uninstall"

    # Started through the shortcut from a folder without aa.txt, it finds its
    # data only in the shortcut's working folder.
    cd "$tmp/empty"
    expect_quiz_window "$wine" start /unix "$link"
    stop_wine

    rest=${uninstall#\"}
    program=${rest%%\"*}
    read -r -a arguments <<<"${rest#*\"}"
    start=$SECONDS
    "$wine" "$program" "${arguments[@]}" /S >"$tmp/wine.log" 2>&1 || fail "uninstaller exited with $?"
    # It runs on from a copy in the temporary folder.
    "$wineserver" -w
    echo "uninstalled in $((SECONDS - start)) s"
    [ ! -e "$installed" ] || fail "$installed is left: $(ls -A "$installed")"
    [ ! -e "$link" ] || fail "the shortcut is left"
    [ -z "$(reg_value "$registry" "$uninstall_key" UninstallString)" ] ||
        fail "the uninstaller is still registered"
done

note "Installer, interactive, for anyone using this computer"
# Return takes each page's default button: Next, Install, and Finish with
# "Start Tavimo" ticked, which must start the program in its folder.
installed="$WINEPREFIX/drive_c/Program Files/Tavimo"
cd "$tmp/empty"
start_wine "$wine" "$setup"
id=$(wait_for_window '^Tavimo Setup' 60) || fail 'no window "Tavimo Setup" within 60 s'
press_return() {
    sleep 2
    xdotool windowactivate --sync "$id" key Return 2>/dev/null || fail "the setup window is gone"
}
press_return
sleep 2
import -window root "$WINDOWS_DIR/tavimo-setup-location-wine.png"
press_return
for _ in $(seq 60); do [ -f "$installed/uninstall.exe" ] && break; sleep 1; done
[ -f "$installed/uninstall.exe" ] || fail "setup did not install within 60 s"
press_return
wait_for_window '^Amino acids quiz$' 60 >/dev/null ||
    fail "the last page did not start Tavimo with its data; $(visible '^Tavimo$' &&
        echo 'the failure dialog "Tavimo" is shown')"
echo 'the last page started Tavimo: window "Amino acids quiz"'
stop_wine
"$wine" "$installed/uninstall.exe" /AllUsers /S >"$tmp/wine.log" 2>&1 || fail "uninstaller exited with $?"
"$wineserver" -w
[ ! -e "$installed" ] || fail "$installed is left: $(ls -A "$installed")"

echo "Windows checks passed."
