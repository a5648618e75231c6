#!/usr/bin/env bash
# Runs every Chromium check (web/test/*.mjs) against the built site (scripts/build-web.sh).
#   bash web/test/run-all.sh [SHOT_DIR]    screenshots go to SHOT_DIR (default build/web/shots);
#                                          pass web/screenshots to refresh the committed ones
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
shots="${1:-$root/build/web/shots}"
site="$root/build/web/site"
[ -d "$site/demo" ] || { echo "run-all: $site/demo is missing: run scripts/build-web.sh" >&2; exit 1; }
[ -f "$root/web/node_modules/playwright-core/package.json" ] \
  || { echo "run-all: playwright-core is missing: run scripts/setup-web.sh" >&2; exit 1; }
status=0
for test in "$root"/web/test/*.mjs; do
  [ "$(basename "$test")" = harness.mjs ] && continue
  # The game's checks need the game's page.
  if [ "$(basename "$test")" = game.mjs ] && [ ! -f "$site/index.html" ]; then
    echo "-- $(basename "$test"): skipped (no game page was built)"
    continue
  fi
  echo "-- $(basename "$test")"
  log="$root/build/web/test-$(basename "$test" .mjs).log"
  node "$test" --site "$site" --shots "$shots" > "$log" 2>&1 || status=1
  # Figures and notes (what the game does that a test reports without failing) come first.
  grep -E '^(figures|note): ' "$log" || true
  tail -1 "$log"
  [ "$status" = 0 ] || cat "$log"
done
exit "$status"
