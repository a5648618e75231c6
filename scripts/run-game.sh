#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh release
if [ -x build/release/src/app/spider ]; then
  exec build/release/src/app/spider "$@"
fi
# Until the game window lands, show a shipped deal through the command-line tool.
exec build/release/src/tools/cli/spider-cli board content/Data/Type1/Map_1_0.json
