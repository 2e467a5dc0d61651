#!/usr/bin/env bash
# Builds a small PAL DVD for the playback library's tests: a disc menu with two
# outlined buttons, two titles of two chapters each, two audio streams (AC-3
# and MPEG) and one subtitle stream. The titles' lengths and chapter starts
# are stated in test_dvd.h for the tests; keep the two in step. The result is
# cached: it is rebuilt only when this script changes.
set -euo pipefail
source "$(dirname "$0")/../../support/fixture_cache.sh"
fixture_begin "${1:?usage: make_test_dvd.sh <output dir>}" work
ff=(ffmpeg -hide_banner -loglevel error -y)

# Sub-picture images: a white box on transparency (subtitle), two button
# outlines for the menu's highlight and selection. The pixels are made with
# their alpha (drawn boxes keep the transparent alpha of what they cover).
rgba() { # name "r:g:b" alpha-expression
  IFS=: read -r r g b <<<"$2"
  "${ff[@]}" -f lavfi -i "color=c=black:s=720x576,format=rgba,geq=r=$r:g=$g:b=$b:a=255*($3)" -frames:v 1 "$1"
}
rect() { # x0 y0 x1 y1 (inclusive), as an expression for geq
  echo "between(X\\,$1\\,$3)*between(Y\\,$2\\,$4)"
}
outline() { # x0 y0 x1 y1: a frame four pixels wide
  echo "$(rect "$1" "$2" "$3" "$4")*(1-$(rect $(($1 + 4)) $(($2 + 4)) $(($3 - 4)) $(($4 - 4))))"
}
buttons="$(outline 100 200 299 279)+$(outline 420 200 619 279)"
rgba sub.png 255:255:255 "$(rect 200 460 519 499)"
rgba hl.png 255:255:0 "$buttons"
rgba sel.png 255:0:0 "$buttons"

# A title: a strip of its colour at the top over a test pattern; from its
# second chapter on, a magenta band under the strip. The pattern moves, or,
# for a long title, holds its first picture (converted to the encoder's
# colours once): a still encodes quickly and small at a fixed quantiser.
clip() { # name seconds second-chapter-start colour tone1 tone2 moving|still
  local pattern="testsrc=size=720x576:rate=25:duration=$2" encoding=(-b:v 1500k)
  if [[ $7 == still ]]; then
    pattern="testsrc=size=720x576:rate=25:duration=1,format=yuv420p,loop=loop=-1:size=1"
    encoding=(-q:v 12 -t "$2")  # the held picture repeats without end
  fi
  "${ff[@]}" -f lavfi -i "$pattern" \
    -f lavfi -i "sine=frequency=$5:duration=$2:sample_rate=48000" \
    -f lavfi -i "sine=frequency=$6:duration=$2:sample_rate=48000" \
    -map 0:v -map 1:a -map 2:a \
    -vf "drawbox=x=0:y=0:w=720:h=60:color=$4:t=fill,drawbox=x=0:y=60:w=720:h=60:color=magenta:t=fill:enable='gte(t,$3)'" \
    -target pal-dvd "${encoding[@]}" -c:a:0 ac3 -b:a:0 128k -c:a:1 mp2 -b:a:1 128k \
    "$1.mpg"
}
# Title 1 is short: tests play it to its end and back to the menu. Title 2
# lasts long enough that a test stepping through its chapters never sees it
# end, however busy the machine, and its first chapter outlasts the
# on-screen text of the key that chose it. Every chapter is long enough
# that a test can tell a jump from playing on.
t1_chapter2=3
t2_chapter2=10
clip t1 6 $t1_chapter2 red 440 660 moving
clip t2 40 $t2_chapter2 blue 550 770 still
"${ff[@]}" -f lavfi -i "color=c=darkgreen:s=720x576:rate=25:duration=1" \
  -f lavfi -i "anullsrc=r=48000:cl=stereo" -t 1 -target pal-dvd -b:v 1000k -c:a ac3 menu_bg.mpg

cat > sub.xml <<'XML'
<subpictures format="PAL"><stream>
  <spu start="00:00:00.20" end="00:00:03.50" image="sub.png"/>
</stream></subpictures>
XML
spumux -s 0 sub.xml < t1.mpg > t1s.mpg 2>spumux-t1.log
spumux -s 0 sub.xml < t2.mpg > t2s.mpg 2>spumux-t2.log

cat > menu.xml <<'XML'
<subpictures format="PAL"><stream>
  <spu start="00:00:00.00" end="00:00:00.00" highlight="hl.png" select="sel.png" force="yes">
    <button name="b1" x0="100" y0="200" x1="300" y1="280" right="b2"/>
    <button name="b2" x0="420" y0="200" x1="620" y1="280" left="b1"/>
  </spu>
</stream></subpictures>
XML
spumux menu.xml < menu_bg.mpg > menu.mpg 2>spumux-menu.log

cat > dvd.xml <<XML
<dvdauthor dest="../dvd" jumppad="yes">
  <vmgm>
    <fpc>jump menu 1;</fpc>
    <menus>
      <video format="pal" aspect="4:3"/>
      <pgc entry="title">
        <button name="b1">jump title 1;</button>
        <button name="b2">jump title 2;</button>
        <vob file="menu.mpg" pause="inf"/>
      </pgc>
    </menus>
  </vmgm>
  <titleset>
    <menus>
      <video format="pal" aspect="4:3"/>
      <pgc entry="root"><post>jump vmgm menu 1;</post></pgc>
    </menus>
    <titles>
      <video format="pal" aspect="4:3"/>
      <audio format="ac3" lang="en"/>
      <audio format="mp2" lang="fr"/>
      <subpicture lang="de"/>
      <pgc>
        <vob file="t1s.mpg" chapters="0,$t1_chapter2"/>
        <post>call vmgm menu 1;</post>
      </pgc>
      <pgc>
        <vob file="t2s.mpg" chapters="0,$t2_chapter2"/>
        <post>call vmgm menu 1;</post>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
VIDEO_FORMAT=PAL dvdauthor -x dvd.xml >dvdauthor.log 2>&1 || { cat dvdauthor.log; exit 1; }
mv t1.mpg ../video.mpg
cd "$out" && rm -rf work
fixture_done
