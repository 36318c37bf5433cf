#!/usr/bin/env bash
# Builds the fuzzer's seed corpus from a content folder: each shipped file,
# prefixed with the byte that picks its reader in fuzz_content.cpp, and the
# hostile edits kept in fuzz/seeds/ (inputs that once found a fault).
#   fuzz/seed_corpus.sh CONTENT_DIR OUT_DIR
set -euo pipefail
content=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

seed() {  # reader-byte (octal) file
  local name
  name=$(basename "$(dirname "$2")")-$(basename "$2")
  { printf "\\$1"; cat "$2"; } >"$out/$1-$name"
}

for f in "$content"/scenes/*.json; do seed 000 "$f"; done
for f in "$content"/templates/*.json; do seed 001 "$f"; done
for f in "$content"/assets/*.json; do seed 002 "$f"; done
for f in "$content"/input/*.json; do seed 003 "$f"; done
seed 004 "$content/build.json"
[ -f "$content/config.json" ] && seed 005 "$content/config.json"
[ -f "$content/quality.json" ] && seed 006 "$content/quality.json"
for f in "$content"/nav/*.navmesh; do seed 007 "$f"; done
cp "$(dirname "$0")"/seeds/* "$out"/
echo "seed corpus: $(ls "$out" | wc -l) files in $out"
