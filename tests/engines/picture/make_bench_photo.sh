#!/usr/bin/env bash
# Builds the benchmark photos: a noisy 4032x3024 JPEG (about 6.7 MB) that
# compresses like a real 12-megapixel photo, and a smoother one. Cached: rebuilt only when this
# script changes.
set -euo pipefail
source "$(dirname "$0")/../../support/fixture_cache.sh"
fixture_begin "${1:?usage: make_bench_photo.sh <output dir>}"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "mandelbrot=size=4032x3024,noise=alls=12" -frames:v 1 \
  -q:v 2 "$out/photo_4032x3024.jpg"
# A second 12-megapixel photo, smoother: it decodes faster, so a fixed cost
# of ours (starting, scaling) weighs more beside the peer's.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "mandelbrot=size=4000x3000,noise=alls=4" -frames:v 1 \
  -q:v 4 "$out/photo_4000x3000.jpg"
# A 24-megapixel photo for the memory figure.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "mandelbrot=size=6000x4000" -frames:v 1 -q:v 4 \
  "$out/photo_6000x4000.jpg"
fixture_done
