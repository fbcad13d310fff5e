#!/usr/bin/env bash
# Builds the browser build's libraries from Debian's source packages into a cache outside the
# clone, with Debian's emscripten, and rebuilds one only when its source version, the compiler
# or its recipe here changes.
#   web/deps.sh [CACHE]      CACHE defaults to $ZELVORA_WEB_DEPS or ~/.cache/zelvora/web-deps
# Leaves CACHE/prefix/{include,lib}: include/SDL2/{SDL*.h,SDL_ttf.h,SDL_mixer.h}, include/box2d,
# include/sodium*, include/nlohmann and lib/lib*.a. Sources come through `apt-get source` with a
# private source list and private state folders under CACHE/apt: the system's apt configuration
# is only read for its keyring. Everything after the download runs offline.
set -euo pipefail

CACHE=${1:-${ZELVORA_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvora/web-deps}}
JOBS=$(nproc 2>/dev/null || echo 2)
PREFIX=$CACHE/prefix
STAMPS=$CACHE/stamps
APTDIR=$CACHE/apt
# How old the private package index may get before it is fetched again (seconds).
INDEX_MAX_AGE=${ZELVORA_WEB_INDEX_MAX_AGE:-86400}

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export NODE_OPTIONS="${NODE_OPTIONS:-} --no-experimental-fetch"
# Same flags for every library, so the archives fit together; all built for size. SDL2 only
# hands a frame's few draw calls and its events on, SDL2_mixer's channels are mixed by SDL2's
# own routine, and Box2D steps only the bodies awake (a field at rest has none); CFLAGS_COMMON
# is there for a library that needs its speed.
CFLAGS_COMMON=(-O2 -DNDEBUG)
CFLAGS_SIZE=(-Os -DNDEBUG)

log() { echo "web-deps: $*" >&2; }
die() { echo "web-deps: error: $*" >&2; exit 1; }

mkdir -p "$PREFIX/include/SDL2" "$PREFIX/lib" "$STAMPS" "$CACHE/src" "$CACHE/obj"
exec 9>"$CACHE/.lock"
flock 9

# ------------------------------------------------------------------ private apt
APT_OPTS=(
  -o Dir::Etc::SourceList="$APTDIR/sources.list"
  -o Dir::Etc::SourceParts="$APTDIR/sources.list.d"
  -o Dir::Etc::Preferences="$APTDIR/preferences"
  -o Dir::Etc::PreferencesParts="$APTDIR/preferences.d"
  -o Dir::State="$APTDIR/state"
  -o Dir::State::status="$APTDIR/state/status"
  -o Dir::Cache="$APTDIR/cache"
  -o Debug::NoLocking=1
  -o APT::Sandbox::User="$(id -un)"
  -o Acquire::Retries=3
)

setup_apt() {
  mkdir -p "$APTDIR/sources.list.d" "$APTDIR/preferences.d" "$APTDIR/state/lists/partial" \
           "$APTDIR/cache/archives/partial"
  : >"$APTDIR/preferences"
  touch "$APTDIR/state/status"
  local key=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -r "$key" ] || die "missing $key (package debian-archive-keyring)"
  cat >"$APTDIR/sources.list" <<EOF
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$key] http://deb.debian.org/debian-security bookworm-security main
EOF
}

index_fresh() {
  local stamp=$APTDIR/state/updated
  [ -f "$stamp" ] || return 1
  [ $(( $(date +%s) - $(stat -c %Y "$stamp") )) -lt "$INDEX_MAX_AGE" ]
}

update_index() {
  index_fresh && return 0
  log "fetching Debian's source index (private lists in $APTDIR)"
  if apt-get "${APT_OPTS[@]}" -q update >"$APTDIR/update.log" 2>&1; then
    touch "$APTDIR/state/updated"
  elif compgen -G "$APTDIR/state/lists/*Sources*" >/dev/null; then
    log "cannot refresh the source index (see $APTDIR/update.log); using the one from $(date -r "$APTDIR/state/lists" '+%F')"
  else
    cat "$APTDIR/update.log" >&2
    die "cannot fetch Debian's source index"
  fi
}

# The newest version of source package $1 in the private index.
source_version() {
  local best="" v
  while read -r v; do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done < <(apt-cache "${APT_OPTS[@]}" showsrc "$1" 2>/dev/null | awk -v p="$1" '/^Package:/{m=($2==p)} m&&/^Version:/{print $2}')
  [ -n "$best" ] || die "source package $1 is not in the index"
  echo "$best"
}

# Unpacks source package $1 at version $2 (patches applied) and prints its folder.
fetch_source() {
  local pkg=$1 ver=$2 dir=$CACHE/src/$1_$2
  if [ ! -f "$dir/.unpacked" ]; then
    log "downloading $pkg $ver"
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${APT_OPTS[@]}" -q source "$pkg=$ver" >fetch.log 2>&1) ||
      { cat "$dir/fetch.log" >&2; die "apt-get source $pkg=$ver failed"; }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# ------------------------------------------------------------------ compiling
# compile_list <name> <compiler> <flags...> -- <sources...>: one compiler process per file on
# every core, objects into CACHE/obj/<name> (named after their path below SRCROOT, so two
# files of one name never clash), then lib<name>.a into the prefix.
compile_list() {
  local name=$1 cc=$2; shift 2
  local obj=$CACHE/obj/$name
  rm -rf "$obj" && mkdir -p "$obj"
  local flagsfile=$obj/flags
  local f
  while [ "$1" != "--" ]; do printf '%s\n' "$1" >>"$flagsfile"; shift; done
  shift
  log "compiling $name ($# files)"
  for f in "$@"; do printf '%s\n' "$f"; done >"$obj/sources"
  # The response file keeps each flag whole, spaces and quotes included.
  awk '{ gsub(/\\/, "\\\\"); gsub(/"/, "\\\""); print "\"" $0 "\"" }' "$flagsfile" >"$obj/flags.rsp"
  if ! xargs -a "$obj/sources" -d '\n' -P "$JOBS" -I{} \
       sh -c 'src=$1; o=$(printf %s "$src" | sed "s|^$2/||; s|/|_|g; s|\.[a-z]*$|.o|"); "$3" "@$4" -c "$src" -o "$5/$o" 2>"$5/$o.log" || { cat "$5/$o.log" >&2; exit 255; }' \
       _ {} "$SRCROOT" "$cc" "$obj/flags.rsp" "$obj"; then
    die "compiling $name failed"
  fi
  rm -f "$PREFIX/lib/lib$name.a"
  emar rcs "$PREFIX/lib/lib$name.a" "$obj"/*.o
}

# install_headers <folder> <destination> [pattern]: copies the files of <folder> (matching
# pattern, default all) into <destination>, keeping the ones whose bytes have not changed as
# they are, so the game is recompiled only for headers that really changed.
install_headers() {
  local from=$1 to=$2 pattern=${3:-*} f rel
  mkdir -p "$to"
  while IFS= read -r -d '' f; do
    rel=${f#"$from"/}
    mkdir -p "$to/$(dirname "$rel")"
    cmp -s "$f" "$to/$rel" || cp "$f" "$to/$rel"
  done < <(find "$from" -type f -name "$pattern" -print0)
}
install_file() { mkdir -p "$2"; cmp -s "$1" "$2/$(basename "$1")" || cp "$1" "$2/"; }

# ------------------------------------------------------------------ recipes
build_sdl2() {
  SRCROOT=$1
  local s=$SRCROOT/src d files=()
  # SDL's own configuration header for Emscripten: no threads, the Emscripten video, audio,
  # power and file system drivers, the GLES2 renderer.
  for d in "" atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
           filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen \
           locale locale/emscripten misc misc/emscripten power power/emscripten render render/software \
           render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer timer/unix video \
           video/yuv2rgb video/emscripten; do
    files+=("$s/$d"/*.c)
  done
  # Left out as well: the software renderer (the page draws with WebGL), joysticks and
  # controllers with their mapping database, sensors, YUV video, and the specialised blitters
  # between formats and for blending: in a page the game's only blit is a copy between two
  # surfaces of one format (the atlas), which SDL does with its plain copy, and anything else
  # still blits, through SDL's general per-pixel routine.
  local lean=(-DSDL_VIDEO_RENDER_SW=0 -DSDL_JOYSTICK_DISABLED=1 -DSDL_SENSOR_DISABLED=1 -DSDL_HAVE_YUV=0
              -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_N=0
              -DSDL_HAVE_BLIT_N_RGB565=0)
  compile_list SDL2 emcc "${CFLAGS_SIZE[@]}" "${lean[@]}" -I"$SRCROOT/include" -Wno-everything -- "${files[@]}"
  install_headers "$SRCROOT/include" "$PREFIX/include/SDL2" '*.h'
}

build_freetype() {
  SRCROOT=$1
  local s=$SRCROOT/src cfg=$CACHE/obj/freetype-config
  mkdir -p "$cfg"
  # Only what the game's two TrueType fonts need: the TrueType driver with its bytecode
  # hinter (SDL_ttf's normal hinting), sfnt tables with format 4 character maps, and the
  # anti-aliasing renderer. Left out, as those fonts have none of it or SDL_ttf never asks
  # for it: the auto-hinter (only for light hinting or fonts without instructions), glyph
  # names, variable fonts, embedded bitmaps, colour and SVG glyphs, Mac resource forks, the
  # other character map formats; and zlib, bzip2, PNG, HarfBuzz and Brotli.
  cat >"$cfg/zv_ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  cat >"$cfg/zv_ftoption.h" <<'EOF'
#include <freetype/config/ftoption.h>
#undef FT_CONFIG_OPTION_USE_ZLIB
#undef FT_CONFIG_OPTION_USE_LZW
#undef FT_CONFIG_OPTION_USE_BZIP2
#undef FT_CONFIG_OPTION_USE_PNG
#undef FT_CONFIG_OPTION_USE_HARFBUZZ
#undef FT_CONFIG_OPTION_USE_BROTLI
#undef FT_CONFIG_OPTION_POSTSCRIPT_NAMES
#undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
#undef FT_CONFIG_OPTION_MAC_FONTS
#undef FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
#undef FT_CONFIG_OPTION_INCREMENTAL
#undef FT_CONFIG_OPTION_SVG
#undef TT_CONFIG_OPTION_EMBEDDED_BITMAPS
#undef TT_CONFIG_OPTION_COLOR_LAYERS
#undef TT_CONFIG_OPTION_POSTSCRIPT_NAMES
#undef TT_CONFIG_OPTION_SFNT_NAMES
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
#undef TT_CONFIG_OPTION_BDF
#undef TT_CONFIG_CMAP_FORMAT_0
#undef TT_CONFIG_CMAP_FORMAT_2
#undef TT_CONFIG_CMAP_FORMAT_6
#undef TT_CONFIG_CMAP_FORMAT_8
#undef TT_CONFIG_CMAP_FORMAT_10
#undef TT_CONFIG_CMAP_FORMAT_12
#undef TT_CONFIG_CMAP_FORMAT_13
#undef TT_CONFIG_CMAP_FORMAT_14
EOF
  local files=("$s"/base/{ftsystem,ftinit,ftdebug,ftbase,ftbbox,ftglyph,ftbitmap,ftstroke}.c
               "$s"/truetype/truetype.c "$s"/sfnt/sfnt.c "$s"/smooth/smooth.c)
  compile_list freetype emcc "${CFLAGS_SIZE[@]}" -DFT2_BUILD_LIBRARY -I"$cfg" -I"$SRCROOT/include" \
    '-DFT_CONFIG_MODULES_H=<zv_ftmodule.h>' '-DFT_CONFIG_OPTIONS_H=<zv_ftoption.h>' -Wno-everything -- "${files[@]}"
  install_headers "$SRCROOT/include" "$PREFIX/include/freetype2"
  install_headers "$cfg" "$PREFIX/include/freetype2"
}

build_sdl2_ttf() {
  SRCROOT=$1
  # Next to SDL2's headers before compiling: emcc always adds its own SDL1 headers to the
  # search path, and a header found there instead would silently be SDL1's.
  install_file "$SRCROOT/SDL_ttf.h" "$PREFIX/include/SDL2"
  compile_list SDL2_ttf emcc "${CFLAGS_SIZE[@]}" -DTTF_USE_HARFBUZZ=0 -I"$PREFIX/include/SDL2" \
    -I"$PREFIX/include/freetype2" '-DFT_CONFIG_MODULES_H=<zv_ftmodule.h>' '-DFT_CONFIG_OPTIONS_H=<zv_ftoption.h>' \
    -Wno-everything -- "$SRCROOT/SDL_ttf.c"
}

build_sdl2_mixer() {
  SRCROOT=$1
  local s=$SRCROOT/src
  install_file "$SRCROOT/include/SDL_mixer.h" "$PREFIX/include/SDL2"  # before compiling, as for SDL_ttf.h
  # Sound effects and music from WAV (and raw samples through Mix_QuickLoad_RAW) only.
  local files=("$s"/{mixer,music,effect_position,effect_stereoreverse,effects_internal,utils}.c
               "$s"/codecs/{load_aiff,load_voc,music_wav,mp3utils}.c)
  compile_list SDL2_mixer emcc "${CFLAGS_SIZE[@]}" -DMUSIC_WAV -I"$PREFIX/include/SDL2" -I"$s" -I"$s/codecs" \
    -Wno-everything -- "${files[@]}"
}

build_box2d() {
  SRCROOT=$1
  local files=()
  mapfile -t files < <(find "$SRCROOT/src" -name '*.cpp' | sort)
  compile_list box2d em++ "${CFLAGS_SIZE[@]}" -std=c++17 -I"$SRCROOT/include" -I"$SRCROOT/src" -Wno-everything \
    -- "${files[@]}"
  install_headers "$SRCROOT/include/box2d" "$PREFIX/include/box2d"
}

build_libsodium() {
  SRCROOT=$1
  local s=$SRCROOT/src/libsodium cfg=$CACHE/obj/sodium-config
  # The definitions libsodium's configure arrives at for wasm32-unknown-emscripten with
  # --disable-asm --disable-ssp --disable-pie --without-pthreads, written out: its configure
  # takes a minute and a half of compiler probes under emcc, the compile itself seconds.
  local version major minor
  version=$(sed -n 's/^AC_INIT(\[libsodium\],\[\([^]]*\)\].*/\1/p' "$SRCROOT/configure.ac")
  major=$(sed -n 's/^SODIUM_LIBRARY_VERSION_MAJOR=//p' "$SRCROOT/configure.ac")
  minor=$(sed -n 's/^SODIUM_LIBRARY_VERSION_MINOR=//p' "$SRCROOT/configure.ac")
  [ -n "$version" ] && [ -n "$major" ] && [ -n "$minor" ] || die "cannot read libsodium's version from configure.ac"
  mkdir -p "$cfg/sodium"
  sed -e "s/@VERSION@/$version/" -e "s/@SODIUM_LIBRARY_VERSION_MAJOR@/$major/" \
      -e "s/@SODIUM_LIBRARY_VERSION_MINOR@/$minor/" -e "s/@SODIUM_LIBRARY_MINIMAL_DEF@//" \
      "$s/include/sodium/version.h.in" >"$cfg/sodium/version.h"
  local defs=(-DPACKAGE_NAME=\"libsodium\" -DPACKAGE_VERSION=\"$version\" -DVERSION=\"$version\"
              -DHAVE_STDIO_H=1 -DHAVE_STDLIB_H=1 -DHAVE_STRING_H=1 -DHAVE_INTTYPES_H=1 -DHAVE_STDINT_H=1
              -DHAVE_STRINGS_H=1 -DHAVE_SYS_STAT_H=1 -DHAVE_SYS_TYPES_H=1 -DHAVE_UNISTD_H=1 -DHAVE_WCHAR_H=1
              -DSTDC_HEADERS=1 -D_GNU_SOURCE=1 -DHAVE_C_VARARRAYS=1 -DHAVE_DLFCN_H=1 -DHAVE_SYS_MMAN_H=1
              -DHAVE_SYS_RANDOM_H=1 -DNATIVE_LITTLE_ENDIAN=1 -DHAVE_INLINE_ASM=1 -DHAVE_ATOMIC_OPS=1
              -DHAVE_ALLOCA_H=1 -DHAVE_ALLOCA=1 -DHAVE_POSIX_MEMALIGN=1 -DHAVE_GETPID=1 -DHAVE_NANOSLEEP=1
              -DHAVE_EXPLICIT_BZERO=1 -DCONFIGURED=1)
  # As its Makefile does for this target: no assembly, and randomness from the browser
  # (randombytes.c's Emscripten path) instead of the system implementations. The x86 SIMD
  # variants stay in; without their intrinsics headers they compile to nothing.
  local files=()
  mapfile -t files < <(find "$s" -name '*.c' |
    grep -Ev '/(curve25519_sandy2x|fe51_invert|fe_frombytes_sandy2x|salsa20_xmm6|randombytes_sysrandom|randombytes_internal_random)\.c$' | sort)
  compile_list sodium emcc "${CFLAGS_SIZE[@]}" -fno-strict-aliasing -fno-strict-overflow "${defs[@]}" \
    -I"$cfg/sodium" -I"$s/include/sodium" -Wno-everything -- "${files[@]}"
  install_headers "$s/include/sodium" "$PREFIX/include/sodium" '*.h'
  install_file "$s/include/sodium.h" "$PREFIX/include"
  install_headers "$cfg/sodium" "$PREFIX/include/sodium"
}

install_nlohmann_json() {
  install_headers "$1/include/nlohmann" "$PREFIX/include/nlohmann"
}

# ------------------------------------------------------------------ driver
command -v emcc >/dev/null || die "emcc not found (package emscripten)"
EMCC_VERSION=$(emcc -dumpversion 2>/dev/null || echo unknown)
# A library is rebuilt when its own recipe, the shared compile step or the flags change.
recipe_hash() { { declare -f compile_list "$1"; echo "${CFLAGS_COMMON[*]} ${CFLAGS_SIZE[*]}"; } | sha256sum | cut -c1-16; }

setup_apt
# Build order matters: SDL2_ttf and SDL2_mixer are compiled against SDL2's and freetype's headers.
# source package:recipe:library built:source packages whose headers it is compiled against
PACKAGES=(libsdl2:build_sdl2:SDL2: freetype:build_freetype:freetype:
          libsdl2-ttf:build_sdl2_ttf:SDL2_ttf:libsdl2,freetype libsdl2-mixer:build_sdl2_mixer:SDL2_mixer:libsdl2
          box2d:build_box2d:box2d: libsodium:build_libsodium:sodium: nlohmann-json3:install_nlohmann_json::)

# Without a fresh index, a cache that is complete for this compiler and these recipes is used as it is.
all_built() {
  local entry pkg recipe
  for entry in "${PACKAGES[@]}"; do
    IFS=: read -r pkg recipe _ _ <<<"$entry"
    [ -f "$STAMPS/$pkg" ] && grep -q " emcc=$EMCC_VERSION recipe=$(recipe_hash "$recipe")\$" "$STAMPS/$pkg" || return 1
  done
}
if ! index_fresh && all_built && [ -n "${ZELVORA_WEB_OFFLINE:-}" ]; then
  log "offline: using the cached libraries"
  exit 0
fi
update_index

declare -A version=() built_by=()
for entry in "${PACKAGES[@]}"; do
  IFS=: read -r pkg recipe lib uses <<<"$entry"
  ver=$(source_version "$pkg")
  version[$pkg]=$ver
  built_by[$pkg]=$(recipe_hash "$recipe")
  # A library compiled against another's headers (and its configuration header) is rebuilt
  # with it.
  after=""
  for u in ${uses//,/ }; do after+=" $u=${version[$u]}/${built_by[$u]}"; done
  want="$pkg=$ver${after:+ after$after} emcc=$EMCC_VERSION recipe=$(recipe_hash "$recipe")"
  if [ -f "$STAMPS/$pkg" ] && [ "$(cat "$STAMPS/$pkg")" = "$want" ] && { [ -z "$lib" ] || [ -f "$PREFIX/lib/lib$lib.a" ]; }; then
    continue
  fi
  dir=$(fetch_source "$pkg" "$ver")
  started=$(date +%s)
  "$recipe" "$dir"
  echo "$want" >"$STAMPS/$pkg"
  log "built $pkg $ver in $(( $(date +%s) - started )) s"
  # Old versions' sources are no longer needed.
  find "$CACHE/src" -mindepth 1 -maxdepth 1 -name "${pkg}_*" ! -name "${pkg}_$ver" -exec rm -rf {} +
done
log "libraries ready in $PREFIX"
