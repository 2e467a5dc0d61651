#!/usr/bin/env bash
# Builds the camcorder tapes for the DV component's tests: 10 s of PAL DV and
# 5 s of NTSC DV (colour bars with a frame counter and a tone), and 5 s of an
# MPEG-2 transport stream. The program's capture visits get a 40 s PAL tape:
# they play, pause and capture at a person's pace, which a busy machine
# stretches, and a 10 s tape could end before their last check. Cached:
# rebuilt only when this script changes.
set -euo pipefail
source "$(dirname "$0")/../../support/fixture_cache.sh"
fixture_begin "${1:?usage: make_test_tapes.sh <output dir>}"
ff=(ffmpeg -hide_banner -loglevel error -y)
"${ff[@]}" -f lavfi -i "testsrc2=size=720x576:rate=25:duration=10" -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=10" \
  -target pal-dv -ac 2 -f dv "$out/pal.dv"
"${ff[@]}" -f lavfi -i "testsrc2=size=720x576:rate=25:duration=40" -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=40" \
  -target pal-dv -ac 2 -f dv "$out/pal-long.dv"
"${ff[@]}" -f lavfi -i "testsrc2=size=720x480:rate=30000/1001:duration=5" -f lavfi -i "sine=frequency=660:sample_rate=48000:duration=5" \
  -target ntsc-dv -ac 2 -f dv "$out/ntsc.dv"
"${ff[@]}" -f lavfi -i "testsrc2=size=720x480:rate=30000/1001:duration=5" -f lavfi -i "sine=frequency=550:sample_rate=48000:duration=5" \
  -c:v mpeg2video -b:v 4M -c:a mp2 -ac 2 -f mpegts "$out/tape.ts"
fixture_done
