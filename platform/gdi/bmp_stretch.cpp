#include "platform/gdi/bmp_stretch.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/dc_object.h"
#include "platform/gdi/stretch_map.h"
#include "platform/gdi/text_trail_hooks.h"

namespace plat::gdi {

bool StretchBmpFile(HDC hdc, int x, int y, int width, int height, std::span<const std::uint8_t> file,
                    std::string* error) {
  const std::optional<BmpRowReader> reader = BmpRowReader::Open(file, error);
  return reader && StretchBmpRows(hdc, x, y, width, height, *reader, error);
}

bool StretchBmpRows(HDC hdc, int x, int y, int width, int height, const BmpRowReader& rows, std::string* error) {
  const BmpRowReader* reader = &rows;
  HDC__* dst = FindDC(hdc);
  if (!dst || !dst->surface) {
    if (error) *error = "no surface to draw on";
    return false;
  }
  StretchMap map;
  if (!MakeStretchMapFromPicture(*dst, x, y, width, height, reader->width(), reader->height(), &map))
    return true;  // nothing of it shows
  TrailCover(*dst, map.dest);
  std::vector<std::int64_t> cols;
  ForEachClipped(*dst, map.dest, [&](const RECT& r) {
    cols.resize(static_cast<std::size_t>(r.right - r.left));
    for (LONG c = r.left; c < r.right; ++c) cols[static_cast<std::size_t>(c - r.left)] = map.x.Nearest(c);
    // Drawn at its own width (a full-screen background), a row is decoded
    // whole straight into place; otherwise only the pixels shown are read.
    bool unscaled = !cols.empty() && cols.front() == 0 && cols.size() == static_cast<std::size_t>(reader->width());
    for (std::size_t i = 1; unscaled && i < cols.size(); ++i) unscaled = cols[i] == cols[i - 1] + 1;
    // Rows are repeated by copy only where every pixel comes from the picture.
    const bool inside = std::all_of(cols.begin(), cols.end(), [](std::int64_t c) { return c >= 0; });
    std::int64_t previous = -1;
    for (LONG row = r.top; row < r.bottom; ++row) {
      const std::int64_t sr = map.y.Nearest(row);
      if (sr < 0) {
        previous = -1;
        continue;
      }
      std::uint32_t* d = dst->surface->row(row) + r.left;
      if (sr == previous && inside) {
        // A picture drawn taller than it is repeats the row above.
        std::copy_n(dst->surface->row(row - 1) + r.left, cols.size(), d);
      } else if (unscaled) {
        reader->ReadRow(static_cast<int>(sr), d);
      } else {
        reader->ReadColumns(static_cast<int>(sr), cols, d);
      }
      previous = sr;
    }
  });
  return true;
}

}  // namespace plat::gdi
