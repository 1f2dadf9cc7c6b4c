# Shared by the set-up scripts: installs missing Debian packages and builds.
# shellcheck shell=bash

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${TAVIMO_BUILD_DIR:-$TOP/build}

# What building and testing need on a fresh Debian 12: the program carries
# Liberation Sans, the tests offer DejaVu alone, and the keys are tested
# under GTK's theme too, in an X display of their own.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev
                fonts-liberation2 fonts-dejavu-core qt6-gtk-platformtheme xvfb xauth)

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
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2
}

# Configures the build directory once, then builds the given targets.
build() {
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$TOP" --preset dev -B "$BUILD_DIR" >/dev/null
    fi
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
    (cd "$build_dir" && cpack -G DEB)
}
