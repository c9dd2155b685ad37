# SPDX-License-Identifier: GPL-3.0-or-later
# A fresh minimal Debian root to try things in as on a new machine. The
# root is made once with debootstrap, of this machine's release and from
# its mirror, and kept in a cache folder; every use works on a copy of it,
# so nothing installed for one try is there for the next. Needs root.
# Sourced after packages.sh.

# Makes the cached root when it is missing and prints its folder.
cached_debian_root() {
    ensure_packages debootstrap
    . /etc/os-release
    local mirror cache
    mirror=$(grep -hs -m1 -oP '^URIs:\s*\K\S+' /etc/apt/sources.list.d/debian.sources || true)
    [ -n "$mirror" ] || mirror=$(grep -hs -m1 -oP '^deb\s+(\[[^]]*\]\s+)?\K\S+' /etc/apt/sources.list)
    cache=${KORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane}/debootstrap-$VERSION_CODENAME-minbase
    if [ ! -e "$cache/.complete" ]; then
        echo "Making a minimal $VERSION_CODENAME root in $cache (once)" >&2
        mkdir -p "$(dirname "$cache")"
        rm -rf "$cache.partial"
        debootstrap --variant=minbase "$VERSION_CODENAME" "$cache.partial" "$mirror" >"$cache.log" 2>&1 \
            || { tail -20 "$cache.log" >&2; return 1; }
        touch "$cache.partial/.complete"
        rm -rf "$cache"
        mv "$cache.partial" "$cache"
    fi
    echo "$cache"
}

# Copies the cached root into a new temporary folder, with /proc mounted,
# and sets `fresh_root` to it; remove_fresh_root takes it away again.
make_fresh_root() {
    local cache
    cache=$(cached_debian_root)
    fresh_root=$(mktemp -d)
    cp -a "$cache/." "$fresh_root/"
    rm -f "$fresh_root/.complete"
    mount -t proc proc "$fresh_root/proc"
}

remove_fresh_root() {
    [ -n "${fresh_root:-}" ] || return 0
    umount "$fresh_root/proc" 2>/dev/null || true
    rm -rf "$fresh_root"
}

# Runs a command inside the fresh root with a clean environment; the
# command line itself, for setsid and the like.
fresh_root_command() {
    fresh_root_line=(chroot "$fresh_root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root
                     DEBIAN_FRONTEND=noninteractive "$@")
}
in_fresh_root() {
    fresh_root_command "$@"
    "${fresh_root_line[@]}"
}
