#!/usr/bin/env bash
# setup-web.sh: installs what the web build needs and builds the C libraries for WebAssembly.
#
#   Debian packages   emscripten, chromium (the headless test browser), dpkg-dev, tcl
#   npm packages      web/package.json + web/package-lock.json (playwright-core only) into
#                     web/node_modules
#   wasm libraries    SDL2, OpenSSL's libcrypto, SQLite and liblzma, each built from Debian's
#                     own source package into $SPIDER_WEB_CACHE/prefix (default
#                     ~/.cache/spider-web/prefix)
#
# Nothing comes from anywhere but the Debian and npm archives: the sources are fetched with
# `apt-get source` through a private deb-src configuration derived from the system's Debian
# entries (the system's apt setup is untouched). Every library has a stamp naming its source
# version and the emscripten version; a library whose stamp or files are missing is rebuilt from
# a clean build tree, one that matches is skipped, so a second run takes about a second.
# FORCE=1 rebuilds everything. SKIP_APT_INSTALL=1 installs no Debian package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
CACHE="${SPIDER_WEB_CACHE:-$HOME/.cache/spider-web}"
PREFIX="$CACHE/prefix"
JOBS="${JOBS:-8}"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$CACHE/src" "$CACHE/build"
# One run at a time per cache: two would build into the same trees.
exec 9> "$CACHE/.lock"
if ! flock -n 9; then
  echo "setup-web: another run holds $CACHE/.lock; waiting for it" >&2
  flock 9
fi

log() { printf '== [%s] %s\n' "$(date +%H:%M:%S)" "$*"; }
t_start=$(date +%s)
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi

# ------------------------------------------------------------------------- Debian packages
PKGS=(emscripten chromium dpkg-dev tcl cmake make patch libstb-dev nlohmann-json3-dev)
if [ "${SKIP_APT_INSTALL:-0}" != 1 ]; then
  missing=()
  for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "apt-get install ${missing[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

# Debian's emscripten runs its JavaScript optimiser with the system node; a node that is not
# Debian's does not search /usr/share/nodejs ("Cannot find module 'acorn'").
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
EMCC_VERSION=$(tr -d '"' < /usr/share/emscripten/emscripten-version.txt 2>/dev/null || echo unknown)

# ----------------------------------------------------------------------------- npm packages
if [ ! -f "$root/web/node_modules/playwright-core/package.json" ] \
   || [ "$root/web/package-lock.json" -nt "$root/web/node_modules/.package-lock.json" ]; then
  log "npm ci (web/)"
  (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
fi

# ------------------------------------------------------- Debian sources (private deb-src)
APTDIR="$CACHE/apt"
mkdir -p "$APTDIR/lists/partial" "$APTDIR/sources.list.d" "$APTDIR/cache/archives/partial"
: > "$APTDIR/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list > "$APTDIR/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  grep -q 'debian-archive-keyring' "$f" || continue  # Debian's own archive only
  sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$APTDIR/sources.list.d/$(basename "$f")"
done
APTOPTS=(-o "Dir::Etc::SourceList=$APTDIR/sources.list"
         -o "Dir::Etc::SourceParts=$APTDIR/sources.list.d"
         -o "Dir::State::Lists=$APTDIR/lists"
         -o "Dir::Cache=$APTDIR/cache")

source_versions() {  # Debian source versions of a package, newest first
  apt-cache "${APTOPTS[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/{print $2}' | sort -Vru
}
lists_ready=0
ensure_lists() {
  if [ "$lists_ready" = 1 ]; then return; fi
  if ! ls "$APTDIR"/lists/*_Sources* >/dev/null 2>&1; then
    log "apt-get update (deb-src lists in $APTDIR/lists)"
    apt-get "${APTOPTS[@]}" update >/dev/null || echo "warning: apt-get update reported errors" >&2
  fi
  lists_ready=1
}
# unpack_source PACKAGE -> sets SRCDIR (unpacked once per version)
# The newest version that the mirror serves wins: a security update's source can be listed
# before the mirror holds it, so older versions are tried in turn.
unpack_source() {
  local pkg=$1 version
  ensure_lists
  for version in $(source_versions "$pkg"); do
    SRCVERSION=$version
    SRCDIR="$CACHE/src/$pkg-${version#*:}"
    [ -f "$SRCDIR/.unpacked" ] && return 0
    log "apt-get source $pkg=$version"
    rm -rf "$SRCDIR"
    if (cd "$CACHE/src" && apt-get "${APTOPTS[@]}" source --download-only "$pkg=$version" >/dev/null 2>&1) \
       && (cd "$CACHE/src" && dpkg-source --no-check -x "${pkg}_${version#*:}.dsc" "$SRCDIR" >/dev/null); then
      touch "$SRCDIR/.unpacked"
      return 0
    fi
    echo "setup-web: could not fetch $pkg=$version; trying an older version" >&2
  done
  echo "setup-web: no source of $pkg could be fetched" >&2
  exit 1
}
# Stamps are written only after a build succeeded, so an interrupted build starts again clean.
write_stamp() { printf '%s\n' "$2" > "$PREFIX/.stamp-$1"; }

# A library needs building when its stamp is missing, names another emscripten or recipe (the
# last field of its line in LIBS, raised whenever its build flags change), or one of its files
# is gone. Versions are read from the lists only when something must be built, so a warm
# run reads the stamps and the installed files alone.
needs_build() {  # NAME FILES...
  local name=$1; shift
  local stampfile="$PREFIX/.stamp-$name"
  [ "${FORCE:-0}" != 1 ] || return 0
  [ -f "$stampfile" ] && grep -qF "emscripten $EMCC_VERSION / recipe $RECIPE" "$stampfile" || return 0
  for f in "$@"; do [ -f "$PREFIX/$f" ] || return 0; done
  return 1
}
build_one() {  # NAME PACKAGE BUILDFUNC FILES... (the source is unpacked already)
  local name=$1 pkg=$2 fn=$3; shift 3
  local t0; t0=$(date +%s)
  SRCDIR="${SRCDIRS[$name]}"
  rm -f "$PREFIX/.stamp-$name"
  "$fn"
  for f in "$@"; do
    [ -f "$PREFIX/$f" ] || { echo "setup-web: $name built but $PREFIX/$f is missing" >&2; exit 1; }
  done
  write_stamp "$name" "${STAMPS[$name]}"
  log "$name: ${STAMPS[$name]} ($(( $(date +%s) - t0 )) s)"
}

# -------------------------------------------------------------------------------- SDL2
build_sdl2() {
  local build="$CACHE/build/sdl2"
  rm -rf "$build"
  # Debian's no-libdir.patch points sdl2-config at the multiarch folder; undo it for a prefix.
  if [ -f "$SRCDIR/debian/patches/no-libdir.patch" ] && [ ! -f "$SRCDIR/.no-libdir-reverted" ]; then
    (cd "$SRCDIR" && patch -R -p1 --quiet < debian/patches/no-libdir.patch)
    touch "$SRCDIR/.no-libdir-reverted"
  fi
  log "SDL2: emcmake cmake (about 3 minutes: every feature check is a wasm link)"
  emcmake cmake -S "$SRCDIR" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF > "$build.configure.log" 2>&1 || { tail -40 "$build.configure.log"; exit 1; }
  emmake make -C "$build" -j"$JOBS" install > "$build.make.log" 2>&1 || { tail -40 "$build.make.log"; exit 1; }
  # SDL's audio code calls two JavaScript library functions emscripten's own port adds silently.
  # A response file keeps the '$' away from shells and CMake's escaping.
  printf '%s\n' '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall' \
    > "$PREFIX/lib/sdl2-wasm-jsdeps.rsp"
}

# ------------------------------------------------------------------------------ OpenSSL
# Only libcrypto (AES-256-CBC, Base64, RAND_bytes for the record files and the installation
# id), no assembler, no threads, no sockets. RAND_bytes seeds from getentropy(), which
# emscripten serves from the browser's crypto.getRandomValues.
build_openssl() {
  local build="$CACHE/build/openssl"
  rm -rf "$build"
  cp -a "$SRCDIR" "$build"
  (cd "$build" && ./Configure linux-generic32 no-asm no-threads no-shared no-dso \
      no-engine no-sock no-ui-console no-tests no-afalgeng no-async no-secure-memory \
      no-module no-legacy --prefix="$PREFIX" --openssldir="$PREFIX/ssl" --libdir=lib \
      CC=emcc AR=emar RANLIB=emranlib > "$build.configure.log" 2>&1) \
    || { tail -40 "$build.configure.log"; exit 1; }
  (cd "$build" && make -j"$JOBS" build_generated libcrypto.a CROSS_COMPILE= > "$build.make.log" 2>&1) \
    || { tail -40 "$build.make.log"; exit 1; }
  rm -rf "$PREFIX/include/openssl"
  cp -r "$build/include/openssl" "$PREFIX/include/openssl"
  cp "$build/libcrypto.a" "$PREFIX/lib/libcrypto.a"
}

# ------------------------------------------------------------------------------- SQLite
# Debian's source is SQLite's full tree; its own tclsh-driven rule writes the amalgamation,
# which is then compiled with emcc alone (no threads, no dynamic extensions). A page is one
# process, so connections lock exclusively: the write-ahead log then keeps its index in memory
# and needs no shared-memory file, which the browser's file system cannot map.
build_sqlite() {
  local build="$CACHE/build/sqlite"
  rm -rf "$build"
  mkdir -p "$build"
  (cd "$build" && "$SRCDIR/configure" --disable-tcl --disable-readline > "$build.configure.log" 2>&1 \
      && make -j"$JOBS" sqlite3.c > "$build.make.log" 2>&1) || { tail -40 "$build.make.log" "$build.configure.log"; exit 1; }
  (cd "$build" && emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -c sqlite3.c -o sqlite3.o && emar rcs libsqlite3.a sqlite3.o)
  cp "$build/sqlite3.h" "$build/libsqlite3.a" "$PREFIX/include/" 2>/dev/null || true
  mv "$PREFIX/include/libsqlite3.a" "$PREFIX/lib/libsqlite3.a"
}

# ------------------------------------------------------------------------------ liblzma
build_lzma() {
  local build="$CACHE/build/xz"
  rm -rf "$build"
  mkdir -p "$build"
  (cd "$build" && emconfigure "$SRCDIR/configure" --host=wasm32-unknown-emscripten \
      --prefix="$PREFIX" --disable-shared --enable-static --disable-threads --disable-xz \
      --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-lzma-links \
      --disable-scripts --disable-doc --disable-nls > "$build.configure.log" 2>&1) \
    || { tail -40 "$build.configure.log"; exit 1; }
  (cd "$build" && emmake make -j"$JOBS" -C src/liblzma install > "$build.make.log" 2>&1) \
    || { tail -40 "$build.make.log"; exit 1; }
}

LIBS=(
  "sdl2|libsdl2|build_sdl2|lib/libSDL2.a include/SDL2/SDL.h lib/sdl2-wasm-jsdeps.rsp|1"
  "openssl|openssl|build_openssl|lib/libcrypto.a include/openssl/evp.h|1"
  "sqlite|sqlite3|build_sqlite|lib/libsqlite3.a include/sqlite3.h|2"
  "lzma|xz-utils|build_lzma|lib/liblzma.a include/lzma.h|1"
)
declare -A SRCDIRS STAMPS
todo=()
for entry in "${LIBS[@]}"; do
  IFS='|' read -r name pkg fn files recipe <<< "$entry"
  RECIPE=$recipe
  # shellcheck disable=SC2086
  if needs_build "$name" $files; then
    unpack_source "$pkg"  # one at a time: apt's lists and cache are shared
    SRCDIRS[$name]=$SRCDIR
    STAMPS[$name]="$pkg $SRCVERSION / emscripten $EMCC_VERSION / recipe $recipe"
    todo+=("$entry")
  fi
done
# The builds run side by side: SDL's configure is slow but single-threaded.
pids=()
for entry in "${todo[@]}"; do
  IFS='|' read -r name pkg fn files recipe <<< "$entry"
  # shellcheck disable=SC2086
  build_one "$name" "$pkg" "$fn" $files &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || { echo "setup-web: a library failed to build (logs in $CACHE/build)" >&2; exit 1; }

# Header-only libraries from the host's Debian packages, each in a folder of its own: the host's
# /usr/include must never be on the wasm include path (its glibc headers would shadow
# emscripten's).
mkdir -p "$PREFIX/hostheaders"
ln -sfn /usr/include/nlohmann "$PREFIX/hostheaders/nlohmann"
ln -sfn /usr/include/stb "$PREFIX/stb"

log "web setup done in $(( $(date +%s) - t_start )) s (libraries in $PREFIX)"
