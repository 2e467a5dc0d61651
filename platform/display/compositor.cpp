/*
 * Copies windows' backing surfaces into a screen image over a damaged area. The PixelView overload
 * does the work: each layer's visible region, clipped to the damage and the target, is copied row
 * by row. The union of those regions is kept so that what no layer covered is filled with the
 * background colour. The Surface overload builds a PixelView over a surface, and compose passes
 * the compositor's own image, which returns at once when that image is empty.
 */
#include "platform/display/compositor.h"

#include <algorithm>
#include <cstring>

namespace plat::display {

Compositor::Compositor(SIZE size, std::uint32_t background, bool own_screen)
    : size_(size),
      screen_(own_screen ? Surface(static_cast<int>(size.cx), static_cast<int>(size.cy), background) : Surface()),
      background_(background) {}

void Compositor::compose(const std::vector<CompositeLayer>& layers, const Region& damage) {
  compose_into(screen_, layers, damage);
}

void Compositor::compose_into(Surface& target, const std::vector<CompositeLayer>& layers,
                              const Region& damage) const {
  if (target.empty()) return;
  PixelView view;
  view.area = RECT{0, 0, target.width(), target.height()};
  // Rows are packed; a bottom-up image runs backwards from its top row.
  view.pixels = target.row(0);
  // The pitch is the distance between the first two rows, so a bottom-up image gets a negative
  // pitch; a one-row image falls back to its width.
  view.pitch = target.height() > 1 ? target.row(1) - target.row(0) : target.width();
  compose_into(view, layers, damage);
}

void Compositor::compose_into(const PixelView& target, const std::vector<CompositeLayer>& layers,
                              const Region& damage) const {
  const Region area = damage.intersected(Region(target.area));
  if (area.empty() || !target.pixels) return;
  Region covered;
  for (const CompositeLayer& layer : layers) {
    if (!layer.surface) continue;
    const Surface& src = *layer.surface;
    const Region part = layer.visible.intersected(area);
    // The layer's whole visible part counts as covered here, before any clamping to the source
    // below.
    covered = covered.united(part);
    for (const RECT& r : part.rects()) {
      // Clamp to the source surface as well: nothing outside either surface
      // is ever touched, whatever the layer says.
      const int left = std::max<int>(r.left, layer.origin.x);
      const int right = std::min<int>(r.right, layer.origin.x + src.width());
      const int top = std::max<int>(r.top, layer.origin.y);
      const int bottom = std::min<int>(r.bottom, layer.origin.y + src.height());
      if (left >= right) continue;
      // Four bytes per pixel: a span from x 10 to 110 copies 400 bytes per row.
      const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(right - left);
      for (int y = top; y < bottom; ++y)
        std::memcpy(target.at(left, y), src.row(y - layer.origin.y) + (left - layer.origin.x), bytes);
    }
  }
  // What is left of the damage after all layers is painted with background_.
  const Region uncovered = area.subtracted(covered);
  for (const RECT& r : uncovered.rects())
    for (LONG y = r.top; y < r.bottom; ++y) std::fill(target.at(r.left, y), target.at(r.right, y), background_);
}

}  // namespace plat::display
