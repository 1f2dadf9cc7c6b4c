#!/usr/bin/env bash
# Runs a build script in a Debian 12 (bookworm) root of its own, for a
# release whose host tools cannot build with the toolchains of
# ../shared/toolchains (Debian 13's Qt 6.8 moc writes code for Qt 6.8): the
# same script, as the same user, with the checkout and the build folder at
# the same places, so that it makes what it makes on Debian 12, byte for byte.
#
# The root is kept in TAVIMO_DEBIAN12_ROOT (default
# /var/cache/tavimo/debian12), made with debootstrap where it is missing or
# was left half made; in it the user has a name of its own with sudo, which
# the script uses to install what it lacks and to unpack its toolchain, as
# on Debian 12. What it mounts there lasts as long as the run. Runs as root
# (the build scripts call it through sudo).
# Usage: scripts/in-debian12-root.sh UID:GID FOLDER... -- SCRIPT [NAME=VALUE...]
#   FOLDER: each folder the script reads or writes outside the root (the
#   checkout, the build folder, the toolchain archive's folder), mounted at
#   its own path; NAME=VALUE: the script's environment.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[ "$(id -u)" -eq 0 ] || { echo "$0 runs as root" >&2; exit 2; }
ids=$1
shift
folders=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    folders+=("$1")
    shift
done
[ $# -ge 2 ] || { echo "usage: $0 UID:GID FOLDER... -- SCRIPT [NAME=VALUE...]" >&2; exit 2; }
shift
script=$1
shift
uid=${ids%:*}
gid=${ids#*:}

root=${TAVIMO_DEBIAN12_ROOT:-/var/cache/tavimo/debian12}
mirror=${TAVIMO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
ensure_packages debootstrap

mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
# One run at a time: each mounts the checkout in the root, and a root made
# afresh must have nothing mounted in it.
flock 9
mounted_in() { awk -v root="$1/" 'index($2, root) == 1 { found = 1 } END { exit !found }' \
    /proc/self/mounts; }
# Deepest first; the root's /dev is a slave of the machine's, which keeps it.
unmount_all() {
    local point
    awk -v root="$root/" 'index($2, root) == 1 { print $2 }' /proc/self/mounts | LC_ALL=C sort -r |
        while IFS= read -r point; do umount "$point" 2>/dev/null || true; done
    ! mounted_in "$root"
}
unmount_all || { echo "cannot unmount what an earlier run left mounted in $root" >&2; exit 1; }

if [ ! -f "$root/.tavimo-root-complete" ]; then
    make_debian_root bookworm "$root" "$mirror" sudo,ca-certificates
    touch "$root/.tavimo-root-complete"
fi
name=build$uid
if [ "$uid" -ne 0 ] && ! chroot "$root" id -u "$name" >/dev/null 2>&1; then
    chroot "$root" groupadd --non-unique --gid "$gid" "$name"
    chroot "$root" useradd --non-unique --uid "$uid" --gid "$gid" --create-home --shell /bin/bash "$name"
    echo "$name ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$name"
    chmod 440 "$root/etc/sudoers.d/$name"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
# sudo looks the host name up.
grep -qw "$(hostname)" "$root/etc/hosts" 2>/dev/null ||
    echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"

trap 'unmount_all || echo "$root: still mounted" >&2' EXIT
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
for folder in "${folders[@]}"; do
    mkdir -p "$root$folder"
    mount --bind "$folder" "$root$folder"
done
home=/root
[ "$uid" -eq 0 ] || home=/home/$name
chroot --userspec="$uid:$gid" --groups="$gid" "$root" env -i HOME="$home" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 "$@" bash "$script"
