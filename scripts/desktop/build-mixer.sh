#!/usr/bin/env bash
# Builds a static SDL2_mixer for the desktop game, once per machine, from Debian's source
# package at the version of the installed libsdl2-mixer-dev, with only what the game plays
# (WAV, and Ogg Vorbis through the bundled stb_vorbis), into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/tuoluo/sdl2-mixer/<key>/
# Debian's shared mixer pulls in fluidsynth, jack, glib, libsndfile and more at every start.
# The key covers the package versions, the compiler and this script, so a run with nothing
# changed only reuses the cache. Progress goes to stderr; the last line of stdout is the prefix:
#   prefix=$(scripts/desktop/build-mixer.sh | tail -1)
# The prefix holds include/SDL2/SDL_mixer.h and lib/libSDL2_mixer.a.
set -euo pipefail

exec 3>&2
log() { echo "build-mixer: $*" >&3; }
die() {
  log "error: $*"
  exit 1
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The source version behind an installed binary package (what the desktop build compiles
# against), else the candidate apt would install.
source_version() {
  local bin=$1 v
  v=$(dpkg-query -W -f='${db:Status-Abbrev} ${source:Version}' "$bin" 2>/dev/null || true)
  if [[ $v == ii* ]]; then
    echo "${v##* }"
    return
  fi
  apt-cache show --no-all-versions "$bin" 2>/dev/null | awk '
    /^Version:/ { v = $2 }
    /^Source:/ && $3 ~ /^\(/ { s = $3; gsub(/[()]/, "", s) }
    END { print (s != "" ? s : v) }'
}

# deb-src entries beside each enabled deb822 .sources file (and a plain sources.list), only
# when none exist yet. Returns 0 when it added some.
ensure_deb_src() {
  local dir=/etc/apt/sources.list.d added=1 f
  if grep -rqsE '^Types:.*deb-src|^deb-src ' /etc/apt/sources.list "$dir"; then
    return 1
  fi
  for f in "$dir"/*.sources; do
    [ -e "$f" ] || continue
    grep -qE '^Types:.*\bdeb\b' "$f" || continue
    local out
    out="$dir/$(basename "$f" .sources)-src.sources"
    log "adding deb-src entries: $out"
    sed -E 's/^Types:.*/Types: deb-src/' "$f" | as_root tee "$out" >/dev/null
    added=0
  done
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
    log "adding deb-src entries: $dir/tuoluo-src.list"
    sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list | as_root tee "$dir/tuoluo-src.list" >/dev/null
    added=0
  fi
  return $added
}

for tool in dpkg-source cmake make cc; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/deps.sh installs it)"
done

src_pkg=libsdl2-mixer
version=$(source_version libsdl2-mixer-dev)
[ -n "$version" ] || die "no version known for $src_pkg"
key_input=$(
  echo "$src_pkg=$version"
  echo "libsdl2-dev=$(dpkg-query -W -f='${Version}' libsdl2-dev 2>/dev/null || echo none)"
  cc --version | head -1
  sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1
)
key="${version//[^A-Za-z0-9.+-]/_}-$(sha256sum <<<"$key_input" | cut -c1-16)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/tuoluo/sdl2-mixer"
prefix="$cache_root/$key"
mkdir -p "$cache_root"

# versions.txt is the last file in: it marks a complete cache.
# Quiet then: the configure runs this every time.
reuse_cache() {
  echo "$prefix"
  exit 0
}
if [ -f "$prefix/versions.txt" ]; then reuse_cache; fi

# One build at a time per cache; whoever waited finds the finished cache.
exec 9>"$cache_root/.lock"
if ! flock -n 9; then
  log "another build of SDL2_mixer is running; waiting for it"
  flock 9
fi
if [ -f "$prefix/versions.txt" ]; then reuse_cache; fi

started=$SECONDS
stage="$prefix.tmp"
rm -rf "$stage"
work=$(mktemp -d "${TMPDIR:-/tmp}/tuoluo-mixer.XXXXXX")
trap 'rm -rf "$work" "$stage"' EXIT

if ensure_deb_src || ! apt-cache showsrc "$src_pkg" 2>/dev/null | grep -qx "Version: $version"; then
  log "updating apt's package lists for the source package"
  as_root apt-get -o DPkg::Lock::Timeout=600 update -q >&2
fi

log "building SDL2_mixer $version (WAV, OGG through stb_vorbis), a one-time step…"
(
  cd "$work"
  apt-get source --download-only -q "$src_pkg=$version" >fetch.log 2>&1 &&
    dpkg-source -x "$src_pkg"_*.dsc src >>fetch.log 2>&1
) || {
  tail -20 "$work/fetch.log" >&2
  die "fetching the source of $src_pkg=$version failed"
}
[ -f "$work/src/src/codecs/stb_vorbis/stb_vorbis.h" ] || die "SDL2_mixer source lacks stb_vorbis"

jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
{
  cmake -S "$work/src" -B "$work/b" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF &&
    cmake --build "$work/b" -j "$jobs" &&
    cmake --install "$work/b"
} >"$work/build.log" 2>&1 || {
  tail -40 "$work/build.log" >&2
  die "building SDL2_mixer failed"
}
if [ ! -f "$stage/lib/libSDL2_mixer.a" ] || [ ! -f "$stage/include/SDL2/SDL_mixer.h" ]; then
  die "the SDL2_mixer build installed no static library or header"
fi
rm -rf "$stage/share/doc" "$stage/share/man"
printf '%s\n' "$key_input" >"$stage/versions.txt"
rm -rf "$prefix"
mv "$stage" "$prefix"
trap 'rm -rf "$work"' EXIT
log "built SDL2_mixer in $((SECONDS - started)) s: $prefix"
echo "$prefix"
