# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Korvane builds with, when any is missing.
# Sourced by the run and test scripts. libxlsxwriter's pkg-config file asks
# for -lz, which libxlsxwriter-dev does not pull in: zlib1g-dev is named.
# Everything it prints goes to stderr, so a script whose stdout is its
# answer (a prefix, a path) can install what it needs.

korvane_packages=(cmake make g++ pkg-config libgtest-dev libbenchmark-dev libutfcpp-dev libcli11-dev
                  qt6-base-dev libgl-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev libxlsxwriter-dev zlib1g-dev
                  fonts-dejavu-core python3)
# What the tests use beside the build: pdftotext reads the PDF report's words.
korvane_test_packages=(poppler-utils)

ensure_packages() {
    local wanted=("${korvane_packages[@]}" "$@") missing=() p
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    {
        echo "Installing: ${missing[*]}"
        "${sudo[@]}" apt-get update -q
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
    } >&2
}

# Configures and builds into build/ (or $KORVANE_BUILD).
build_korvane() {
    local build=${KORVANE_BUILD:-build}
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$build" --parallel "$(nproc)"
}
