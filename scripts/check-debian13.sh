#!/usr/bin/env bash
# Tries the README's commands on Debian 13 (trixie, Qt 6.8) as a new user
# would: in a Debian 13 root made with debootstrap (minbase with git, sudo
# and ca-certificates), as an ordinary user with sudo and umask 002, from a
# clone of this checkout's last commit: scripts/test, scripts/start until
# its window shows, the package commands with the installed program started
# as its menu entry starts it, then scripts/check-package.sh and
# scripts/lint-package.sh; last scripts/build-windows and scripts/build-web,
# which build in a Debian 12 root there, with the toolchains of
# ../shared/toolchains, and whose folders, zips and installer must be byte
# for byte this checkout's (build-windows/, build-web/: build them first).
#
# The root is kept in TAVIMO_DEBIAN13_ROOT (default
# /var/cache/tavimo/debian13) for the next run, and made afresh where it is
# missing or was left half made. Needs root for chroot and its mounts (or
# sudo); TAVIMO_DEBIAN_MIRROR (default http://deb.debian.org/debian) is
# where debootstrap and apt-get fetch from.
# Usage: scripts/check-debian13.sh
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

release="Debian 13 (trixie)"
user=student

# The part inside the root, run by the user from the clone.
if [ "${1:-}" = --inside ]; then
    # shellcheck source=display.sh
    . "$TOP/scripts/display.sh"
    trap stop_display EXIT
    step() { printf '\n=== %s: %s (at %d s)\n' "$release" "$*" "$SECONDS"; }
    # window_shows FOLDER COMMAND...: runs COMMAND in FOLDER in a display of
    # its own and waits for the main window.
    window_shows() {
        local folder=$1 pid status=0
        shift
        start_display
        (cd "$folder" && exec "$@") >"$HOME/window.log" 2>&1 &
        pid=$!
        wait_for_window '^Amino acids quiz' 120 >/dev/null || status=1
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        stop_display
        [ "$status" -eq 0 ] || cat "$HOME/window.log" >&2
        return "$status"
    }
    cd "$TOP"
    echo "$release: umask $(umask), user $(id -un), TAVIMO_REQUIRE_ALL_SUITES=${TAVIMO_REQUIRE_ALL_SUITES:-}," \
        "$(git log -1 --format='%h %s')"
    # The value outside comes as an argument: lost on the way in, the
    # variable would let every suite below be skipped unseen.
    if [ "${TAVIMO_REQUIRE_ALL_SUITES:-}" != "${2-}" ]; then
        echo "FAIL: TAVIMO_REQUIRE_ALL_SUITES is '${2-}' outside the root but" \
            "'${TAVIMO_REQUIRE_ALL_SUITES:-}' here" >&2
        exit 1
    fi

    step "a configure that failed is done again"
    # As the first run leaves build/ on a machine that lacks the face: the
    # cache written, build.ninja not.
    ensure_packages "${BUILD_PACKAGES[@]}"
    faces=$HOME/faces
    rm -rf "$faces" build
    mkdir "$faces"
    if cmake -S . --preset dev -B build -DTAVIMO_LIBERATION_DIR="$faces" >/dev/null 2>&1 ||
        [ ! -f build/CMakeCache.txt ] || [ -f build/build.ninja ]; then
        echo "FAIL: configuring without the face did not fail as it should" >&2
        exit 1
    fi
    regular=$(dpkg -L "$LIBERATION_PACKAGE" | grep '/LiberationSans-Regular\.ttf$')
    cp "$regular" "$(dirname "$regular")/LiberationSans-Bold.ttf" "$faces/"

    step "scripts/test, which configures again"
    scripts/test

    step "scripts/start shows the window"
    # build-package below is a folder of its own; this uses build/.
    ensure_packages "${DISPLAY_PACKAGES[@]}"
    window_shows "$TOP" scripts/start

    step "scripts/check-screen-reader.sh, with Debian 13's Orca"
    scripts/check-screen-reader.sh

    step "the README's package commands"
    sudo "${APT_GET[@]}" install -y -qq dpkg-dev file man-db >/dev/null
    cmake --preset package >/dev/null
    cmake --build build-package
    (cd build-package && umask 022 && cpack -G DEB)
    sudo "${APT_GET[@]}" install -y -qq ./build-package/tavimo_1.0_amd64.deb >/dev/null
    entry=/usr/share/applications/io.github.tavimo.Tavimo.desktop
    window_shows "$(sed -n 's/^Path=//p' "$entry")" "$(sed -n 's/^Exec=//p' "$entry")"
    echo "ok: installed; started in its menu entry's folder, it shows its window"
    sudo "${APT_GET[@]}" purge -y -qq tavimo >/dev/null

    step "scripts/check-package.sh"
    scripts/check-package.sh build-package

    step "scripts/lint-package.sh"
    scripts/lint-package.sh build-package

    # Compared with Debian 12's below, outside the root.
    step "scripts/build-windows, in a Debian 12 root"
    scripts/build-windows

    step "scripts/build-web, in a Debian 12 root"
    scripts/build-web
    exit 0
fi

[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"

root=${TAVIMO_DEBIAN13_ROOT:-/var/cache/tavimo/debian13}
mirror=${TAVIMO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
failed() {
    echo >&2
    echo "FAIL: $release: $*" >&2
    exit 1
}
ensure_packages debootstrap git

# What the cross builds make in the root is compared with this checkout's
# builds on Debian 12, of the same commit (CI's, made before).
windows_dir=${TAVIMO_WINDOWS_BUILD_DIR:-$TOP/build-windows}
web_dir=${TAVIMO_WEB_BUILD_DIR:-$TOP/build-web}
version=$(cat "$windows_dir/windows/version.txt" 2>/dev/null || true)
for file in "$windows_dir/tavimo-$version-windows-x86_64.zip" "$windows_dir/tavimo-$version-setup.exe" \
    "$web_dir/tavimo-$version-web.zip"; do
    [ -n "$version" ] && [ -f "$file" ] ||
        failed "no $file to compare with: run scripts/build-windows and scripts/build-web first"
done

mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock -n 9 || failed "another run holds $root.lock"

# Never remove a root while anything is mounted in it.
mounted_in() { awk -v root="$1/" 'index($2, root) == 1 { found = 1 } END { exit !found }' \
    /proc/self/mounts; }
unmount_all() {
    local point
    for point in "home/$user/shared/toolchains" run tmp sys dev proc; do
        umount -R "$root/$point" 2>/dev/null || true
    done
    ! mounted_in "$root"
}
unmount_all || failed "cannot unmount what an earlier run left mounted in $root"

if [ ! -f "$root/.tavimo-root-complete" ]; then
    make_debian_root trixie "$root" "$mirror" git,sudo,ca-certificates ||
        failed "debootstrap did not make the root"
    chroot "$root" useradd --create-home --shell /bin/bash --user-group "$user"
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
    touch "$root/.tavimo-root-complete"
fi

trap 'unmount_all || echo "$root: still mounted" >&2' EXIT
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The root shares the machine's host name, which sudo looks up.
grep -qw "$(hostname)" "$root/etc/hosts" 2>/dev/null ||
    echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=755 tmpfs "$root/run"
# The toolchains beside the clone, as beside this checkout, for the cross builds.
toolchains=$TOP/../shared/toolchains
if [ -d "$toolchains" ]; then
    mkdir -p "$root/home/$user/shared/toolchains"
    mount --bind "$toolchains" "$root/home/$user/shared/toolchains"
    mount -o remount,bind,ro "$root/home/$user/shared/toolchains"
fi

# The last commit, as a clone from the project's host would give it.
git -C "$TOP" bundle create "$root/tmp/tavimo.bundle" HEAD 2>/dev/null
chmod 644 "$root/tmp/tavimo.bundle"
start=$SECONDS
# shellcheck disable=SC2016
export TAVIMO_REQUIRE_ALL_SUITES=${TAVIMO_REQUIRE_ALL_SUITES:-}
chroot "$root" runuser --login --whitelist-environment=TAVIMO_REQUIRE_ALL_SUITES "$user" -c '
    set -e
    umask 002
    rm -rf ~/tavimo
    git -c init.defaultBranch=main -c advice.detachedHead=false clone -q /tmp/tavimo.bundle ~/tavimo
    exec ~/tavimo/scripts/check-debian13.sh --inside '"$(printf %q "$TAVIMO_REQUIRE_ALL_SUITES")" ||
    failed "see above"

printf '\n=== %s: %s\n' "$release" "the cross builds, compared with Debian 12's, from the same commit"
clone=$root/home/$user/tavimo
differ=0
same() {
    local first=$1 second=$2
    if diff -r --no-dereference "$first" "$second" >/dev/null 2>&1; then
        if [ -d "$first" ]; then
            echo "same: $(basename "$first")/, $(find "$first" -type f | wc -l) files"
        else
            echo "same: $(basename "$first") sha256 $(sha256sum <"$first" | cut -d' ' -f1)"
        fi
    else
        echo "FAIL: $second differs from Debian 12's $first:" >&2
        ensure_packages diffoscope-minimal
        diffoscope --no-progress --max-report-size 200000 "$first" "$second" >&2 || true
        differ=1
    fi
}
same "$windows_dir/Tavimo" "$clone/build-windows/Tavimo"
same "$windows_dir/tavimo-$version-windows-x86_64.zip" "$clone/build-windows/tavimo-$version-windows-x86_64.zip"
same "$windows_dir/tavimo-$version-setup.exe" "$clone/build-windows/tavimo-$version-setup.exe"
same "$web_dir/Tavimo-web" "$clone/build-web/Tavimo-web"
same "$web_dir/tavimo-$version-web.zip" "$clone/build-web/tavimo-$version-web.zip"
[ "$differ" -eq 0 ] || failed "the cross builds differ from Debian 12's"
echo
echo "$release: every check passed ($((SECONDS - start)) s)"
