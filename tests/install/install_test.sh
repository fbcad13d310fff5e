#!/bin/sh
# The installed game: `cmake --install` of this build into a temporary prefix, and the .deb that
# cpack makes of it unpacked into a temporary root. Each must hold the program, the shipped
# configuration, the desktop entry and the icons, and the installed program must start headless
# from there, with no build tree to fall back on; without its share/games/zelvora it must say so.
#   install_test.sh BUILD_DIR CMAKE CPACK
set -eu
build=$1 cmake=$2 cpack=$3
root=$(mktemp -d "${TMPDIR:-/tmp}/zelvora-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
unset ZELVORA_CONFIG_DIR
status=0
fail() { echo "FAIL: $*"; status=1; }

# The PNG's width and height from its IHDR chunk, as WxH.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# check_layout PREFIX: the files of an install under PREFIX.
check_layout() {
  p=$1
  [ -x "$p/bin/zelvora" ] || fail "$p/bin/zelvora missing"
  for f in ads.json notifications.json rank_board.json remote_config.json usernames.txt; do
    [ -f "$p/share/games/zelvora/$f" ] || fail "$p/share/games/zelvora/$f missing"
  done
  grep -q '^Exec=zelvora$' "$p/share/applications/zelvora.desktop" || fail "no desktop entry in $p"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$p/share/applications/zelvora.desktop" || fail "the desktop entry in $p is not valid"
  fi
  for size in 48 64 128 256 512; do
    icon=$p/share/icons/hicolor/${size}x${size}/apps/zelvora.png
    if [ ! -f "$icon" ]; then fail "$icon missing"; continue; fi
    head -c 8 "$icon" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "$icon is not a PNG"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
  done
}

# check_runs PREFIX: the installed program answers the driver from its own share/games/zelvora,
# and refuses clearly once that is gone.
check_runs() {
  p=$1
  out=$(printf '{"cmd":"frames","n":30}\n{"cmd":"state"}\n' | "$p/bin/zelvora" --headless --drive --seed 3 2>&1) ||
    fail "the game in $p failed: $out"
  echo "$out" | grep -q '"scene"' || fail "no state from the game in $p: $out"
  mv "$p/share/games/zelvora" "$p/share/games/zelvora.away"
  if out=$(printf '{"cmd":"state"}\n' | "$p/bin/zelvora" --headless --drive 2>&1); then
    fail "the game in $p ran without its data: $out"
  fi
  echo "$out" | grep -q "cannot find the game's data" || fail "unclear error without data: $out"
  mv "$p/share/games/zelvora.away" "$p/share/games/zelvora"
}

"$cmake" --install "$build" --prefix "$root/prefix" >/dev/null || fail "cmake --install failed"
check_layout "$root/prefix"
check_runs "$root/prefix"

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "dpkg-dev is not installed: the .deb is not checked"
  exit $((status ? status : 77))
fi
(cd "$root" && "$cpack" --config "$build/CPackConfig.cmake" -B "$root/deb" >cpack.log 2>&1) ||
  { cat "$root/cpack.log"; fail "cpack failed"; exit 1; }
deb=$(ls "$root"/deb/zelvora_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for pkg in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libbox2d2 libsodium23 \
           libfontconfig1 fonts-dejavu-core; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$pkg\( \|$\)" || fail "the .deb does not depend on $pkg"
done
dpkg-deb -x "$deb" "$root/root"
check_layout "$root/root/usr"
check_runs "$root/root/usr"
exit $status
