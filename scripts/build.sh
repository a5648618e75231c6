#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh [release|asan] [cmake targets...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
shift || true

case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPIDER_WERROR=ON) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DSPIDER_WERROR=ON -DSPIDER_SANITIZE=ON -DSPIDER_BUILD_BENCH=OFF) ;;
  *) echo "build.sh: unknown build kind '$kind' (release or asan)" >&2; exit 2 ;;
esac

build_dir="$root/build/$kind"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Paths inside the checkout are hashed relative to it, so a fresh clone elsewhere (as CI makes)
# still finds the cached objects.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
cmake -S "$root" -B "$build_dir" "${flags[@]}" >/dev/null
jobs="${SPIDER_JOBS:-$(nproc)}"
if [ "$#" -gt 0 ]; then
  cmake --build "$build_dir" -j "$jobs" --target "$@"
else
  cmake --build "$build_dir" -j "$jobs"
fi
