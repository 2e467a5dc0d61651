#!/usr/bin/env bash
# Makes the clips of the Video visit: red, green and blue pictures of ten
# seconds in three containers, long enough to be seen playing. The result is
# cached: it is rebuilt only when this script changes.
set -euo pipefail
source "$(dirname "$0")/../../support/fixture_cache.sh"
fixture_begin "${1:?usage: make_video_visit_clips.sh <output dir>}"
ff=(ffmpeg -hide_banner -loglevel error -y)
"${ff[@]}" -f lavfi -i "color=c=red:s=320x240:r=25:d=10" -c:v mpeg1video -g 12 -f mpeg red.mpg
"${ff[@]}" -f lavfi -i "color=c=lime:s=320x240:r=25:d=10" -c:v mpeg4 -g 12 green.avi
"${ff[@]}" -f lavfi -i "color=c=blue:s=320x240:r=25:d=10" -c:v wmv2 -g 12 blue.wmv
fixture_done
