# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's source packages come from the same mirrors as its binary ones:
# enable_debian_sources adds deb-src entries for the configured mirrors when
# there are none, so `apt-get source` works. Sourced after packages.sh.
enable_debian_sources() {
    grep -qs '^Types: deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/* && return 0
    local sudo=() list
    ((EUID == 0)) || sudo=(sudo)
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -e "$list" ] || continue
        sed 's/^Types: deb$/Types: deb-src/' "$list" | "${sudo[@]}" tee "${list%.sources}-src.sources" >/dev/null
    done
    if [ -s /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo[@]}" tee /etc/apt/sources.list.d/korvane-src.list >/dev/null
    fi
    "${sudo[@]}" apt-get update -q >/dev/null
}
