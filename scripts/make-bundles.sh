#!/usr/bin/env bash
# Packs the theme pictures of content/themes/<i>/ into the asset bundles "bg/bg<i>" and
# "card/<i>" and their manifest, and refreshes the built-in manifest copy that is committed in
# content/bundles/ab/. The output is deterministic: the same pictures give the same bytes.
#
#   scripts/make-bundles.sh [OUT]      (default OUT: build/release/bundles, where the game and
#                                       the tests look for them; the build also packs them there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/release/bundles}"
if [ -f "$root/build/release/CMakeCache.txt" ]; then
  cmake --build "$root/build/release" -j8 --target bundle-packer >/dev/null
else
  bash "$root/scripts/build.sh" release bundle-packer >/dev/null
fi
"$root/build/release/src/tools/bundle_packer/bundle-packer" --themes "$root/content/themes" --out "$out"
mkdir -p "$root/content/bundles/ab"
cp "$out/ab/Linux" "$root/content/bundles/ab/Linux"
echo "bundles in $out; built-in manifest copy in content/bundles/ab/Linux"
