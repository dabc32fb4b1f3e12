#!/usr/bin/env bash
# Sets up the toolchain of the web build from the Debian archive (and npm for
# the browser tests' driver) and nothing else:
#   - clang, lld, llvm 19 and node-acorn from Debian 12 (installed with apt);
#   - emscripten 3.1.69 from the next Debian release, unpacked (it is
#     Architecture: all; Debian 12's 3.1.6 lacks C++20's library);
#   - binaryen 120 built from the next release's source (its binary needs a
#     newer glibc; Debian 12's 108 is too old for this emscripten);
#   - SDL2, Bullet and SQLite built with emscripten from Debian 12's sources.
# The next release's packages come through an apt state of our own inside the
# cache: the system's apt sources are never touched.
#
# Everything lands in $JEWELRY_WEB_CACHE (default ~/.cache/jewelry-web); each
# step leaves a stamp there, so a second run only checks and takes seconds.
# Prints the environment file to source as its last line.
#   --browser   also install chromium and the browser driver for the tests
set -euo pipefail

cache=${JEWELRY_WEB_CACHE:-$HOME/.cache/jewelry-web}
jobs=${JEWELRY_WEB_JOBS:-$(nproc)}
want_browser=0
for a in "$@"; do
  case $a in
    --browser) want_browser=1 ;;
    *) echo "usage: $0 [--browser]" >&2; exit 2 ;;
  esac
done
mkdir -p "$cache"
cd "$cache"

say() { echo "[web toolchain] $*"; }
done_step() { [ -f "$cache/stamps/$1" ]; }
mark_step() { mkdir -p "$cache/stamps"; touch "$cache/stamps/$1"; }

# --- host packages (Debian 12) -------------------------------------------------
host_packages=(clang-19 lld-19 llvm-19 node-acorn nodejs cmake ninja-build tcl make xz-utils
               nlohmann-json3-dev libstb-dev fonts-dejavu-core python3 gzip)
if [ $want_browser = 1 ]; then host_packages+=(chromium npm); fi
missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# nodejs may come from another origin under the same name; any node will do.
if command -v node >/dev/null; then
  missing=("${missing[@]/nodejs}")
fi
if [ $want_browser = 1 ] && command -v npm >/dev/null; then missing=("${missing[@]/npm}"); fi
read -r -a missing <<<"${missing[*]}"
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- a private apt state: bookworm sources and trixie binaries + sources ------
apt_dir=$cache/apt
if ! done_step apt; then
  say "private apt state in $apt_dir"
  mkdir -p "$apt_dir"/{etc/apt.conf.d,etc/preferences.d,etc/trusted.gpg.d,lists/partial,cache/archives/partial}
  # The same mirror as the machine's own sources.
  mirror=$({ grep -rhoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d 2>/dev/null || true; } \
           | head -n1 | tr -d ' ')
  mirror=${mirror:-http://deb.debian.org/debian}
  key=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$apt_dir/etc/sources.list" <<EOF
deb [signed-by=$key] $mirror trixie main
deb-src [signed-by=$key] $mirror trixie main
deb-src [signed-by=$key] $mirror bookworm main
EOF
  mark_step apt
fi
papt() {
  apt-get -q -o Dir::Etc="$apt_dir/etc" -o Dir::Etc::SourceParts="$apt_dir/etc/none" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
    -o Dir::State::status=/var/lib/dpkg/status -o APT::Get::List-Cleanup=0 \
    -o APT::Sandbox::User="$(id -un)" "$@"
}
if ! done_step apt-update; then
  papt update
  mark_step apt-update
fi

# --- emscripten ---------------------------------------------------------------
em_root=$cache/emscripten
if ! done_step emscripten; then
  say "emscripten from trixie"
  rm -rf "$em_root" "$cache/dl-em" && mkdir -p "$cache/dl-em"
  (cd "$cache/dl-em" && papt download emscripten/trixie)
  dpkg-deb -x "$cache"/dl-em/emscripten_*.deb "$em_root"
  mkdir -p "$em_root/usr/share/emscripten/node_modules"
  ln -sfn /usr/share/nodejs/acorn "$em_root/usr/share/emscripten/node_modules/acorn"
  rm -rf "$cache/dl-em"
  mark_step emscripten
fi
em=$em_root/usr/share/emscripten

# --- binaryen 120 -------------------------------------------------------------
binaryen=$cache/binaryen
if ! done_step binaryen; then
  say "binaryen from trixie's source (a few minutes)"
  rm -rf "$cache/src-binaryen" "$binaryen" && mkdir -p "$cache/src-binaryen"
  # The orig tarball is all that is needed; the .dsc may be missing on the
  # mirror, so apt's complaint about it is not fatal.
  (cd "$cache/src-binaryen" && papt source --download-only binaryen/trixie || true)
  tarball=$(ls "$cache"/src-binaryen/binaryen_*.orig.tar.* | head -n1)
  mkdir -p "$cache/src-binaryen/tree"
  tar -xf "$tarball" -C "$cache/src-binaryen/tree" --strip-components=1
  cmake -S "$cache/src-binaryen/tree" -B "$cache/src-binaryen/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DENABLE_WERROR=OFF -DBUILD_STATIC_LIB=OFF \
    -DCMAKE_INSTALL_PREFIX="$binaryen" >/dev/null
  cmake --build "$cache/src-binaryen/build" -j "$jobs"
  cmake --install "$cache/src-binaryen/build" >/dev/null
  rm -rf "$cache/src-binaryen/build"
  mark_step binaryen
fi

# --- emscripten's configuration ------------------------------------------------
env_file=$cache/env.sh
cat >"$cache/emscripten.config" <<EOF
LLVM_ROOT = '/usr/lib/llvm-19/bin'
BINARYEN_ROOT = '$binaryen'
NODE_JS = '$(command -v node)'
EOF
sysroot=$cache/sysroot
cat >"$env_file" <<EOF
# Source this to use the web toolchain (written by setup-web-toolchain.sh).
export EM_CONFIG='$cache/emscripten.config'
# The package's own cache: the system libraries come prebuilt with it.
export EM_CACHE='$em/cache'
export NODE_PATH=/usr/share/nodejs
export JEWELRY_WEB_SYSROOT='$sysroot'
export JEWELRY_WEB_EMSCRIPTEN='$em'
export PATH='$em':"\$PATH"
EOF
# shellcheck disable=SC1090
. "$env_file"

# --- libraries from Debian 12's sources -----------------------------------------
fetch_source() { # package -> unpacked tree in $cache/src-$1/tree
  local pkg=$1
  rm -rf "$cache/src-$pkg" && mkdir -p "$cache/src-$pkg/tree"
  (cd "$cache/src-$pkg" && papt source --download-only "$pkg/bookworm" || true)
  local tarball
  tarball=$(ls "$cache"/src-"$pkg"/"$pkg"_*.orig.tar.* | head -n1)
  tar -xf "$tarball" -C "$cache/src-$pkg/tree" --strip-components=1
}

if ! done_step sdl2; then
  say "SDL2 for the web"
  fetch_source libsdl2
  emcmake cmake -S "$cache/src-libsdl2/tree" -B "$cache/src-libsdl2/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_INSTALL_PREFIX="$sysroot" >/dev/null
  cmake --build "$cache/src-libsdl2/build" -j "$jobs"
  cmake --install "$cache/src-libsdl2/build" >/dev/null
  rm -rf "$cache/src-libsdl2"
  mark_step sdl2
fi

if ! done_step bullet; then
  say "Bullet for the web"
  fetch_source bullet
  emcmake cmake -S "$cache/src-bullet/tree" -B "$cache/src-bullet/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$sysroot" >/dev/null
  cmake --build "$cache/src-bullet/build" -j "$jobs"
  cmake --install "$cache/src-bullet/build" >/dev/null
  rm -rf "$cache/src-bullet"
  mark_step bullet
fi

if ! done_step sqlite; then
  say "SQLite for the web"
  fetch_source sqlite3
  # The amalgamation is made with the host's tools, then compiled with emcc.
  (cd "$cache/src-sqlite3/tree" && ./configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  mkdir -p "$sysroot/include" "$sysroot/lib"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$cache/src-sqlite3/tree/sqlite3.c" \
    -o "$cache/src-sqlite3/sqlite3.o"
  emar rcs "$sysroot/lib/libsqlite3.a" "$cache/src-sqlite3/sqlite3.o"
  cp "$cache"/src-sqlite3/tree/sqlite3.h "$cache"/src-sqlite3/tree/sqlite3ext.h "$sysroot/include/"
  rm -rf "$cache/src-sqlite3"
  mark_step sqlite
fi

if ! done_step headers; then
  say "stb, nlohmann-json and pkg-config files for the web"
  mkdir -p "$sysroot/include" "$sysroot/lib/pkgconfig" "$sysroot/share/cmake" "$cache/src-stb"
  # Debian's headers; stb's implementations compiled here, as Debian's libstb
  # has them compiled for the desktop.
  cp -r /usr/include/stb /usr/include/nlohmann "$sysroot/include/"
  cp -r /usr/share/cmake/nlohmann_json "$sysroot/share/cmake/"
  printf '#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    >"$cache/src-stb/stb.c"
  emcc -O2 -I"$sysroot/include/stb" -c "$cache/src-stb/stb.c" -o "$cache/src-stb/stb.o"
  emar rcs "$sysroot/lib/libstb.a" "$cache/src-stb/stb.o"
  rm -rf "$cache/src-stb"
  cat >"$sysroot/lib/pkgconfig/stb.pc" <<EOF
prefix=$sysroot
Name: stb
Description: stb_truetype and stb_image_write, compiled for the web
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb -I\${prefix}/include
EOF
  # WebGL 2 comes with emscripten's link flags; nothing to link by name.
  cat >"$sysroot/lib/pkgconfig/glesv2.pc" <<EOF
Name: glesv2
Description: OpenGL ES 3.0 as WebGL 2 (emscripten)
Version: 3.0
Libs:
Cflags:
EOF
  mark_step headers
fi
[ -f "$sysroot/lib/pkgconfig/bullet.pc" ] || { echo "Bullet's bullet.pc is missing in $sysroot" >&2; exit 1; }

# emscripten's system libraries (libc, libc++, ...) are built on first use;
# a tiny program builds the set the game needs, once.
if ! done_step em-libs; then
  say "emscripten's system libraries"
  probe=$cache/probe && mkdir -p "$probe"
  printf '#include <string>\n#include <cstdio>\nint main(){std::string s="ok";std::puts(s.c_str());}\n' >"$probe/p.cpp"
  em++ -O2 -fwasm-exceptions "$probe/p.cpp" -o "$probe/p.js" -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 \
    -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
  node "$probe/p.js" | grep -q ok
  rm -rf "$probe"
  mark_step em-libs
fi

# --- the browser tests' driver ------------------------------------------------
if [ $want_browser = 1 ] && ! done_step driver; then
  say "playwright-core from npm"
  mkdir -p "$cache/driver"
  (cd "$cache/driver" && npm install --no-audit --no-fund --silent playwright-core@1 >/dev/null)
  mark_step driver
fi
if [ $want_browser = 1 ]; then
  echo "export JEWELRY_WEB_DRIVER='$cache/driver/node_modules'" >>"$env_file"
fi

say "ready"
echo "$env_file"
