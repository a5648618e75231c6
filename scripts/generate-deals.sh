#!/usr/bin/env bash
# Generates, proves and rates the shipped deal set into content/Data/ and rebuilds its
# manifest and tables (scripts/assemble-deals.py).
#
#   scripts/generate-deals.sh [--threads N] [--only SET] [--content DIR] [--work DIR]
#
# --content writes somewhere other than content/ (for instance to build a new set beside the
# shipped one and swap it in when complete); --work holds the chunks and their marks.
#
# Every set is produced in chunks of deals; chunk k of a set always uses the same seed and
# numbers its deals from k * chunk size, so the output is reproducible and a stopped run
# resumes at the first unfinished chunk (finished chunks carry a "done" mark under
# build/deal-work/). Only deals the solver proved winnable (dealing only onto full piles)
# and whose solution replayed on the reference rules are ever written.
#
# Sets: Type1, Type2 (one and two suits, three tiers each), DailyChallenge pools of one, two
# and four suits, and Type4 (four suits).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
threads=6
only=""
content="$root/content"
work="$root/build/deal-work"
while [ "$#" -gt 0 ]; do
  case "$1" in
    --threads) threads="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --content) content="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "generate-deals.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

base_seed=20261223
cli="$root/build/release/src/tools/cli/spider-cli"
mkdir -p "$work"
if [ ! -x "$cli" ] || [ -n "${REBUILD:-}" ]; then
  bash "$root/scripts/build.sh" release spider-cli
fi
# The run uses its own copy, so rebuilding the tree meanwhile does not change a running set.
cp "$cli" "$work/spider-cli.run"
cli="$work/spider-cli.run"

# name  suits  folder          total  chunk  budget-ms  seed-offset
sets=(
  "Type1 1 Type1 960 60 1000 100"
  "Type2 2 Type2 960 60 2000 200"
  "Daily1 1 DailyChallenge 240 60 1000 300"
  "Daily2 2 DailyChallenge 240 60 2000 400"
  "Daily4 4 DailyChallenge 60 30 5000 500"
  "Type4 4 Type4 1000 50 5000 600"
)

for entry in "${sets[@]}"; do
  read -r name suits folder total chunk budget offset <<<"$entry"
  if [ -n "$only" ] && [ "$only" != "$name" ]; then continue; fi
  mkdir -p "$content/Data/$folder"
  chunks=$(( (total + chunk - 1) / chunk ))
  for (( k = 0; k < chunks; k++ )); do
    dir="$work/$name/chunk_$k"
    if [ -f "$dir/done" ]; then continue; fi
    rm -rf "$dir"
    mkdir -p "$dir"
    seed=$(( base_seed * 1000 + offset * 100 + k ))
    first=$(( k * chunk ))
    echo "== $name chunk $k (seed $seed, deals $first..$(( first + chunk - 1 )))"
    "$cli" generate --suits "$suits" --count "$chunk" --seed "$seed" --out "$dir" \
      --threads "$threads" --budget-ms "$budget" --plays 50 --first "$first" >"$dir/log.txt"
    cp "$dir"/Map_*.json "$content/Data/$folder/"
    touch "$dir/done"
    python3 "$root/scripts/assemble-deals.py" --work "$work" --content "$content"
  done
done
python3 "$root/scripts/assemble-deals.py" --work "$work" --content "$content"
echo "generate-deals.sh: done"
