# Shared by the set-up scripts: installs missing Debian packages and builds.
# shellcheck shell=bash

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${TAVIMO_BUILD_DIR:-$TOP/build}

# Liberation Sans 2, which the program carries: fonts-liberation2 on Debian 12,
# whose fonts-liberation is version 1; fonts-liberation from Debian 13 on,
# where fonts-liberation2 is only a transitional package.
liberation_package() {
    local version
    version=$(apt-cache show --no-all-versions fonts-liberation 2>/dev/null |
        sed -n 's/^Version: //p' | head -n 1)
    if [ -n "$version" ] && dpkg --compare-versions "$version" ge 1:2; then
        echo fonts-liberation
    else
        echo fonts-liberation2
    fi
}
LIBERATION_PACKAGE=$(liberation_package)

# What building and testing need on a fresh Debian 12 or 13: the program
# carries part of Liberation Sans (cut out with fontTools), the tests offer
# DejaVu alone, and the keys are tested under GTK's theme too, in an X
# display of their own.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev
                "$LIBERATION_PACKAGE" python3-fonttools fonts-dejavu-core qt6-gtk-platformtheme
                xvfb xauth)

# What CPack needs to make the Debian package: dpkg-shlibdeps from dpkg-dev,
# and file, by which it finds the binaries to read.
PACKAGE_PACKAGES=(dpkg-dev file)

# Installs those of the given packages that are missing, through sudo when
# not root. Quick when nothing is missing.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]} ..." >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    apt_update "${sudo[@]}"
    # Through env, since sudo drops the caller's environment.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${APT_GET[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}" >&2
}

# apt-get as the scripts run it: it waits while another apt or dpkg holds
# the lock, as on a machine that updates itself, and tries a mirror's passing
# fault again rather than failing the run.
APT_GET=(apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)

# apt_update [PREFIX...]: apt-get update, run after PREFIX (sudo, chroot
# ROOT). The lock of the package lists is one that apt-get does not wait for:
# while another update holds it, this one is tried again, for ten minutes.
apt_update() {
    local waited=0 log
    log=$(mktemp)
    until "$@" "${APT_GET[@]}" update -qq 2>"$log"; do
        if ! grep -q 'Could not get lock' "$log" || [ "$waited" -ge 600 ]; then
            cat "$log" >&2
            rm -f "$log"
            return 1
        fi
        sleep 5
        waited=$((waited + 5))
    done
    grep -v '^$' "$log" >&2 || true
    rm -f "$log"
}

# Configures FOLDER from PRESET unless it was configured to the end: CMake
# writes build.ninja last, so a configure that failed or was cut short is
# done again, and after that the build tool configures again when it must.
configure() {
    local preset=$1 folder=$2
    [ -f "$folder/build.ninja" ] && return 0
    cmake -S "$TOP" --preset "$preset" -B "$folder" >/dev/null
}

# scripts/start and scripts/test say first, in one line, where the checkout
# cannot hold build/ (a read-only mount, another user's clone), which CMake
# would only report as a folder it could not make.
need_writable_build_dir() {
    mkdir -p "$BUILD_DIR" 2>/dev/null && [ -w "$BUILD_DIR" ] && return 0
    if [ -n "${TAVIMO_BUILD_DIR:-}" ]; then
        echo "The build folder $BUILD_DIR (TAVIMO_BUILD_DIR) cannot be written to: name one that can." >&2
    else
        echo "This checkout cannot be written to, so $BUILD_DIR cannot be made: build elsewhere with" \
            "TAVIMO_BUILD_DIR, e.g. TAVIMO_BUILD_DIR=~/tavimo-build scripts/$(basename "$0")" >&2
    fi
    exit 1
}

# Qt 6.8 warns at every start under a locale that is not UTF-8, as a minimal
# system or a service has it with no LANG set: C.UTF-8 where none is set.
use_utf8_locale_unless_set() {
    [ -n "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ] || export LANG=C.UTF-8
}

# Configures the build directory once, then builds the given targets.
build() {
    configure dev "$BUILD_DIR"
    cmake --build "$BUILD_DIR" "$@"
}

# Exports SOURCE_DATE_EPOCH, the time that packed files and archives carry,
# unless it is set: the last commit's, so that two builds of one commit give
# the same bytes; outside a git checkout, the newest changelog entry's.
export_source_date_epoch() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git -C "$TOP" log -1 --format=%ct 2>/dev/null ||
            date -d "$(sed -n 's/^ -- .*>  //p' "$TOP/packaging/changelog" | head -1)" +%s)
    fi
    export SOURCE_DATE_EPOCH
}

# rcc stamps SOURCE_DATE_EPOCH into the resources it compiles, but the build
# tool does not see a new value: after a new commit, BUILD_DIR's resources
# are made again.
renew_resources_on_new_date() {
    local stamp=$1/source-date-epoch
    [ "$(cat "$stamp" 2>/dev/null)" = "$SOURCE_DATE_EPOCH" ] && return 0
    find "$1" -path '*_autogen/*' -name 'qrc_*.cpp' -delete
    echo "$SOURCE_DATE_EPOCH" >"$stamp"
}

# Configures BUILD_DIR as a Release build for /usr without the tests, builds
# it and makes the Debian package there. rcc gives the embedded icons the time
# SOURCE_DATE_EPOCH, and CPack the files in the package and its members.
build_package() {
    local build_dir=$1
    export_source_date_epoch
    cmake -S "$TOP" --preset package -B "$build_dir" >/dev/null
    if [ ! -f "$build_dir/CPackConfig.cmake" ]; then
        echo "FAIL: no $build_dir/CPackConfig.cmake; is cmake/packaging.cmake included?" >&2
        exit 1
    fi
    renew_resources_on_new_date "$build_dir"
    cmake --build "$build_dir"
    rm -f "$build_dir"/tavimo_*.deb
    # CPack gives the package's own members (ar) the builder's umask.
    (cd "$build_dir" && umask 022 && cpack -G DEB)
}

# make_debian_root CODENAME ROOT MIRROR PACKAGES: ROOT made afresh with
# debootstrap, minbase with the comma-separated PACKAGES, once more after a
# mirror's passing fault; packages installed in it start no services. The
# caller marks it complete once it has added what it needs.
make_debian_root() {
    local codename=$1 root=$2 mirror=$3 include=$4 attempt
    if awk -v root="$root/" 'index($2, root) == 1 { found = 1 } END { exit !found }' /proc/self/mounts
    then
        echo "$root is not made afresh while something is mounted in it" >&2
        return 1
    fi
    echo "Making Debian $codename in $root from $mirror ..." >&2
    for attempt in 1 2; do
        rm -rf "$root"
        debootstrap --variant=minbase --include="$include" "$codename" "$root" "$mirror" \
            >"$root.debootstrap.log" 2>&1 && break
        tail -n 20 "$root.debootstrap.log" >&2
        [ "$attempt" -eq 2 ] && return 1
        sleep 30
    done
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
}

# The cross builds take their Qt from ../shared/toolchains, made on Debian 12
# with its Qt 6.4.2, whose host tools (moc, uic, rcc) write code for that Qt,
# and with its compilers. cross_build_place WHAT UNPACKED ARCHIVE VARIABLE
# sets CROSS_BUILD_PLACE to "here" on Debian 12 and to "root" on another
# Debian release, whose Qt is another (Debian 13's moc writes code for Qt
# 6.8, which 6.4 cannot build): there the build runs in a Debian 12 root,
# which gives the same bytes. Where the build cannot be made, it says why in
# one sentence and ends the script, before anything is installed.
cross_build_place() {
    local what=$1 unpacked=$2 archive=$3 variable=$4 id version name
    id=$(. /etc/os-release 2>/dev/null && echo "${ID:-}")
    version=$(. /etc/os-release 2>/dev/null && echo "${VERSION_ID:-}")
    name=$(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-}")
    if [ "$id" != debian ]; then
        echo "$what is built on Debian only (on Debian 12, or in a Debian 12 root on a later" \
            "release), and this is ${name:-not Debian}." >&2
        exit 1
    fi
    if [ ! -x "$unpacked/bin/qt-cmake" ] && [ ! -f "$archive" ]; then
        echo "$what cannot be built: its Qt is neither unpacked in $unpacked nor at $archive" \
            "($variable names another archive)." >&2
        exit 1
    fi
    if [ "$version" = 12 ]; then
        CROSS_BUILD_PLACE=here
    else
        CROSS_BUILD_PLACE=root
        echo "$what is built in a Debian 12 root of its own," \
            "${TAVIMO_DEBIAN12_ROOT:-/var/cache/tavimo/debian12}: $name's Qt is not the" \
            "toolchain's (Debian 12's Qt 6.4.2)." >&2
    fi
}

# build_in_debian12_root FOLDER ARCHIVE SCRIPT [NAME=VALUE...]: runs SCRIPT
# in the Debian 12 root (scripts/in-debian12-root.sh) as this user, with the
# checkout, the build FOLDER and the ARCHIVE's folder where they are here,
# and the commit's time as SOURCE_DATE_EPOCH.
build_in_debian12_root() {
    local folder=$1 archive=$2 script=$3 sudo=()
    shift 3
    export_source_date_epoch
    mkdir -p "$folder"
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    local folders=("$TOP" "$(cd "$folder" && pwd)")
    [ -f "$archive" ] && folders+=("$(cd "$(dirname "$archive")" && pwd)")
    "${sudo[@]}" env ${TAVIMO_DEBIAN12_ROOT:+TAVIMO_DEBIAN12_ROOT="$TAVIMO_DEBIAN12_ROOT"} \
        ${TAVIMO_DEBIAN_MIRROR:+TAVIMO_DEBIAN_MIRROR="$TAVIMO_DEBIAN_MIRROR"} \
        "$TOP/scripts/in-debian12-root.sh" "$(id -u):$(id -g)" "${folders[@]}" -- "$script" \
        SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" TAVIMO_IN_DEBIAN12_ROOT=1 "$@"
}
