#!/usr/bin/env bash
# The committed layouts and element manifest are what the page descriptions
# write: a layout edited by hand would be lost the next time they are written.
set -euo pipefail
source_skin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/skin"
cp -r "$source_skin/authoring" "$work/skin/"
python3 "$work/skin/authoring/make_layouts.py" >/dev/null
status=0
diff -r "$work/skin/layouts" "$source_skin/layouts" || status=1
diff "$work/skin/manifest/elements.txt" "$source_skin/manifest/elements.txt" || status=1
if [ "$status" -ne 0 ]; then
  echo "the layouts above differ from what skin/authoring/make_layouts.py writes:" \
       "describe the change in skin/authoring and rerun it" >&2
fi
exit "$status"
