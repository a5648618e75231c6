#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it. Extra arguments go to the game
# (for example --landscape, --size 720x1280, --data-dir DIR, --headless --screenshot FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh release spider spider_bundles
exec build/release/src/app/spider "$@"
