# Sourced by the scripts that build test media into a folder of their own.
# The folder is kept between runs and rebuilt only when the calling script
# changes; several test processes may ask at once: one builds, the others
# wait for it.

# fixture_begin <output dir> [sub-folder]: sets `out` and `script_sum`, takes
# the folder's lock and exits when the folder already holds what this
# version of the script made; otherwise empties it and enters it (or its
# sub-folder, made for the work).
fixture_begin() {
  out=$(realpath -m "$1")
  script_sum=$(sha256sum "$0" | cut -c1-16)
  mkdir -p "$(dirname "$out")"
  exec 9>"$out.lock"
  flock -w 300 9
  if [[ -f "$out/stamp" && "$(cat "$out/stamp")" == "$script_sum" ]]; then
    exit 0
  fi
  rm -rf "$out"
  mkdir -p "$out/${2:-}"
  cd "$out/${2:-}"
}

# fixture_done: marks the folder as made by this version of the script.
fixture_done() {
  echo "$script_sum" > "$out/stamp"
}
