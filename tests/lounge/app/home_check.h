// Knowing the home page by what only it shows: its ten module tiles, each
// drawn as the home page draws it. A visit takes a picture of the home page
// as the program starts; a later picture shows the home page again when the
// tiles focused in neither picture are the same pixel for pixel. Bright
// pixels over one tile are not enough: a module's drive selector or grid
// lights the same place.
#pragma once

#include <array>

#include "platform/gdi/surface.h"
#include "tests/lounge/app/screen_regions.h"

namespace app_test {

// The tiles of the Root layout, in its own 1920x1080 rectangles: Movie,
// Music, Photo, Video and TV above, Radio, Burning, Web, Setting and Help
// below.
inline constexpr std::array<Box, 10> kHomeTiles{{
    {640, 230, 216, 250},
    {886, 230, 216, 250},
    {1132, 230, 216, 250},
    {1378, 230, 216, 250},
    {1624, 230, 216, 250},
    {640, 516, 216, 250},
    {886, 516, 216, 250},
    {1132, 516, 216, 250},
    {1378, 516, 216, 250},
    {1624, 516, 216, 250},
}};

// How many home tiles `shot` draws as `home` (a picture of the home page of
// the same size) does: at most 1 % of a tile's pixels may differ.
inline int HomeTilesLike(const plat::Surface& home, const plat::Surface& shot) {
  if (home.width() != shot.width() || home.height() != shot.height()) return 0;
  int same = 0;
  for (const Box& tile : kHomeTiles) {
    const Box box = OnScreen(tile, shot.width(), shot.height());
    const long area = static_cast<long>(box.width) * box.height;
    if (DifferingPixels(home, shot, box) * 100 <= area) ++same;
  }
  return same;
}

// Whether `shot` shows the home page that `home` shows: the focus may sit on
// another tile in each picture, so eight of the ten tiles must be alike.
inline bool HomeShownLike(const plat::Surface& home, const plat::Surface& shot) {
  return HomeTilesLike(home, shot) >= static_cast<int>(kHomeTiles.size()) - 2;
}

}  // namespace app_test
