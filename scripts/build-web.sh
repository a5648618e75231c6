#!/usr/bin/env bash
# build-web.sh: builds the web pages with emscripten into build/web/site/.
#
#   bash scripts/build-web.sh            the engine demo (site/demo/) and, when the game's
#                                        executable exists, the game (site/)
#   bash scripts/build-web.sh demo       the engine demo only
#   then: python3 -m http.server -d build/web/site 8000   (any static server; not file://)
#
# Runs scripts/setup-web.sh first (seconds once its libraries are cached; SKIP_WEB_SETUP=1
# skips it). The build tree is build/web; the page's files are the loader (web/index.html),
# NAME.js, NAME.wasm and NAME.data (the packed content).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
what="${1:-all}"
build="$root/build/web"
site="$build/site"
jobs="${JOBS:-8}"

if [ "${SKIP_WEB_SETUP:-0}" != 1 ]; then
  bash "$root/scripts/setup-web.sh"
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
prefix="${SPIDER_WEB_CACHE:-$HOME/.cache/spider-web}/prefix"

targets=(engine-demo storage-probe)
if [ "$what" != demo ] && grep -qs 'spider_executable(spider\b' "$root/src/app/CMakeLists.txt"; then
  targets+=(spider)
  # The theme bundles are packed by a desktop tool (src/tools/bundle_packer) in the desktop
  # build tree; the page carries a copy at the folder the web build's game looks in.
  mkdir -p "$build"
  if [ -f "$root/build/release/CMakeCache.txt" ]; then
    cmake --build "$root/build/release" -j "$jobs" --target spider_bundles > "$build.bundles.log" 2>&1 \
      || { tail -30 "$build.bundles.log"; exit 1; }
  else
    bash "$root/scripts/build.sh" release spider_bundles > "$build.bundles.log" 2>&1 \
      || { tail -30 "$build.bundles.log"; exit 1; }
  fi
  rm -rf "$build/bundles"
  cp -r "$root/build/release/bundles" "$build/bundles"
fi

emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSPIDER_WERROR=ON \
  -DSPIDER_WEB_PREFIX="$prefix" > "$build.configure.log" 2>&1 \
  || { tail -30 "$build.configure.log"; exit 1; }

cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# page NAME TITLE FOLDER: the loader and the three files of one executable
page() {
  local name=$1 title=$2 folder=$3 exe
  exe=$(find "$build/src" "$build/tests" -name "$name.wasm" -printf '%h\n' | head -1)
  [ -n "$exe" ] || { echo "build-web: $name.wasm was not built" >&2; exit 1; }
  mkdir -p "$folder"
  sed -e "s|@APP@|$name|g" -e "s|@TITLE@|$title|g" "$root/web/index.html" > "$folder/index.html"
  cp "$exe/$name.js" "$exe/$name.wasm" "$exe/$name.data" "$folder/"
  local raw=0 packed=0 f
  for f in "$folder/$name.js" "$folder/$name.wasm" "$folder/$name.data"; do
    raw=$(( raw + $(stat -c %s "$f") ))
    packed=$(( packed + $(gzip -9 -c "$f" | wc -c) ))
  done
  printf 'build-web: %s -> %s (%d KB, %d KB compressed with gzip -9)\n' "$name" "$folder" \
    $(( raw / 1024 )) $(( packed / 1024 ))
}
rm -rf "$site"
page engine-demo "Spider engine demo" "$site/demo"
page storage-probe "Spider storage probe" "$site/storage"
if [[ " ${targets[*]} " == *" spider "* ]]; then
  page spider "Spider" "$site"
fi
