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
    # A mirror's passing fault is tried again rather than failing the run.
    "${sudo[@]}" apt-get -o Acquire::Retries=3 update -qq
    # Through env, since sudo drops the caller's environment.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o Acquire::Retries=3 install -y -qq \
        --no-install-recommends "${missing[@]}" >&2
}

# Configures FOLDER from PRESET unless it was configured to the end: CMake
# writes build.ninja last, so a configure that failed or was cut short is
# done again, and after that the build tool configures again when it must.
configure() {
    local preset=$1 folder=$2
    [ -f "$folder/build.ninja" ] && return 0
    cmake -S "$TOP" --preset "$preset" -B "$folder" >/dev/null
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
