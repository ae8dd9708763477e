#!/usr/bin/env bash
# Fetches Debian's source package of SDL 2 (the version installed as libsdl2-dev) and
# unpacks its upstream source into DEST. The source entries are derived from this
# machine's own apt sources (same URIs and suites, type deb-src) in a scratch apt
# configuration, so that the machine's own configuration is left as it is.
#   tools/web/fetch-sdl2-source.sh DEST
set -euo pipefail
dest=${1:?usage: $0 DEST}
version=${SDL2_DEBIAN_VERSION:-$(dpkg-query -W -f '${Version}' libsdl2-dev 2>/dev/null || true)}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/sources.list.d" "$scratch/lists/partial" "$scratch/cache/archives/partial" "$scratch/download"

# One-line entries: "deb URI SUITE..." becomes "deb-src URI SUITE...".
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $list ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$scratch/sources.list.d/derived.list"
done
# deb822 entries: the same stanzas with "Types: deb-src".
for sources in /etc/apt/sources.list.d/*.sources; do
    [[ -f $sources ]] || continue
    sed 's/^Types:.*/Types: deb-src/' "$sources" >"$scratch/sources.list.d/$(basename "$sources")"
done

apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$scratch/sources.list.d"
    -o "Dir::State::Lists=$scratch/lists" -o "Dir::Cache=$scratch/cache"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Get::List-Cleanup=0"
    -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" update -qq
(cd "$scratch/download" && apt-get "${apt_options[@]}" source --download-only -qq "libsdl2${version:+=$version}")

orig=$(ls "$scratch"/download/libsdl2_*.orig.tar.* | head -n 1)
rm -rf "$dest"
mkdir -p "$dest"
tar -xf "$orig" -C "$dest" --strip-components=1
echo "SDL 2 source ${version:-(newest)} in $dest"
