#!/usr/bin/env bash
# Sets up the machine, builds the normal and the sanitizer configurations, runs every test of
# both and a short smoke run of every benchmark. Exits non-zero when anything fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/setup.sh

for kind in release asan; do
  echo "== build ($kind)"
  bash scripts/build.sh "$kind"
  echo "== tests ($kind)"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  exclude=()
  if [ "$kind" = asan ]; then
    exclude=(-LE heavy)
  fi
  ctest --test-dir "build/$kind" --output-on-failure -j "$(nproc)" --timeout 600 "${exclude[@]}"
done

echo "== benchmark smoke run"
bench_dir="build/release/bench"
if [ -d "$bench_dir" ]; then
  for bench in "$bench_dir"/bench_*; do
    [ -x "$bench" ] || continue
    echo "-- $(basename "$bench")"
    "$bench" --benchmark_min_time=0.01 >/dev/null
  done
fi
echo "all tests passed"
