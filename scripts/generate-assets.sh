#!/usr/bin/env bash
# Builds the theme and sound generators and regenerates every generated asset:
#   content/themes/<i>/   cards.png, cards.json, background.png, preview*.png for each theme of
#                         content/themes/styles.json
#   content/themes/previews/<i>_pile.png, <i>_faces.png, <i>_board.png   the cards at phone
#                         size, for review (the board through the engine's renderer)
#   content/sounds/<name>.wav                             the sixteen sound effects
# The output is deterministic: running it again on the same machine changes no byte.
# Usage: scripts/generate-assets.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" release theme-generator theme-viewer sound-generator
bin="$root/build/release/src/tools"
"$bin/theme_generator/theme-generator" --styles "$root/content/themes/styles.json" \
    --out "$root/content/themes" --review "$root/content/themes/previews"
# The same boards drawn through the engine's atlas loader and software renderer.
"$bin/theme_generator/theme-viewer" --themes "$root/content/themes" \
    --out "$root/content/themes/previews"
"$bin/sound_generator/sound-generator" --out "$root/content/sounds"
du -ch "$root/content/themes" "$root/content/sounds" | tail -n 1
