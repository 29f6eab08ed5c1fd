# Shared by the scripts: the packages that each needs, installing them, and building.
# Sourcing this moves to the top of the checkout.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

build_packages=(
    g++ cmake ninja-build pkgconf
    libfmt-dev libisal-dev libsecret-1-dev libssl-dev libutf8proc-dev nlohmann-json3-dev
    qt6-base-dev qt6-svg-dev libgl-dev
    libgmock-dev libgtest-dev libxcb1-dev
)
run_packages=(ca-certificates qt6-qpa-plugins qt6-wayland libgl1-mesa-dri fonts-dejavu-core xdg-utils)
display_packages=(xvfb xauth)
test_packages=(
    openssl dbus-daemon gnome-keyring xclip xdotool weston
    # What the unpacked stock servers link against.
    libacl1 libcap2 libhiredis0.14 libmemcached11 libmemcachedutil2 libpcre2-posix3 libwrap0
)
clang_packages=(clang-19 libclang-rt-19-dev llvm-19)
lint_packages=(git clang-format-19 clang-tidy-19)

step() { printf '\n== %s\n' "$*"; }

die() {
    printf '\n%s\n' "$*" >&2
    exit 1
}

as_root() {
    if ((EUID == 0)); then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        die "This needs root, and there is no sudo. Run it as root, then start again: $*"
    fi
}

update_package_lists() {
    as_root apt-get update -q || die "Could not fetch the package lists. Check the network, then start again."
}

install_missing() {
    command -v dpkg-query >/dev/null ||
        die "These scripts are for Debian 12. Elsewhere, install the like of these and use CMake: $*"
    local package missing=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    step "Installing ${missing[*]}"
    update_package_lists
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -q -y --no-install-recommends "${missing[@]}" ||
        die "The packages could not be installed. Mend what apt reports above, then start again."
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    step "Building ($preset)"
    { cmake --preset "$preset" --log-level=WARNING >/dev/null && cmake --build --preset "$preset" ${1:+--target "$@"}; } ||
        die "The build failed. If the messages above do not say why, remove build/ and start again."
}
