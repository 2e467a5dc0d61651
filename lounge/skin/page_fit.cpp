#include "lounge/skin/page_fit.h"

#include <cmath>
#include <cstdint>

namespace {

// The page's scale as a fraction: the client's extent over the page's along
// the axis that limits it. Kept as two integers so that a window of the
// page's own shape gets exactly the products of a plain division.
struct Scale {
  double numerator;
  double denominator;
  double operator()(double v) const { return v * numerator / denominator; }
};

struct Fit {
  plat::RECT page;
  Scale scale;
  bool whole;  // the page fills the client
};

Fit FitOf(int pageWidth, int pageHeight, const plat::RECT& client) {
  const std::int64_t cw = client.right - client.left, ch = client.bottom - client.top;
  Fit fit{client, {static_cast<double>(cw), static_cast<double>(pageWidth)}, true};
  if (pageWidth <= 0 || pageHeight <= 0 || cw <= 0 || ch <= 0) return fit;
  // Width limits when cw / pageWidth <= ch / pageHeight.
  const bool widthLimits = cw * pageHeight <= ch * pageWidth;
  fit.scale = widthLimits ? Scale{static_cast<double>(cw), static_cast<double>(pageWidth)}
                          : Scale{static_cast<double>(ch), static_cast<double>(pageHeight)};
  const auto width = static_cast<std::int64_t>(std::lround(fit.scale(pageWidth)));
  const auto height = static_cast<std::int64_t>(std::lround(fit.scale(pageHeight)));
  // A band narrower than a pixel is no band: the page takes the whole client.
  if (cw - width <= 1 && ch - height <= 1) return fit;
  fit.whole = false;
  fit.page.left = client.left + static_cast<plat::LONG>((cw - width) / 2);
  fit.page.top = client.top + static_cast<plat::LONG>((ch - height) / 2);
  fit.page.right = fit.page.left + static_cast<plat::LONG>(width);
  fit.page.bottom = fit.page.top + static_cast<plat::LONG>(height);
  return fit;
}

plat::LONG Trunc(double v) { return static_cast<plat::LONG>(v); }

}  // namespace

plat::RECT FittedPageRect(int pageWidth, int pageHeight, const plat::RECT& client) {
  return FitOf(pageWidth, pageHeight, client).page;
}

plat::RECT ScaleLayoutRect(const plat::RECT& layout, int pageWidth, int pageHeight, const plat::RECT& client) {
  const Fit fit = FitOf(pageWidth, pageHeight, client);
  if (layout.left <= 0 && layout.top <= 0 && layout.right >= pageWidth && layout.bottom >= pageHeight) return client;
  plat::RECT out{};
  if (fit.whole) {
    // The page's own shape (within a pixel): each axis by its own ratio, so
    // the page reaches every edge of the client.
    const double cw = client.right - client.left, ch = client.bottom - client.top;
    const double w = pageWidth, h = pageHeight;
    out.left = client.left + Trunc(cw * layout.left / w);
    out.top = client.top + Trunc(layout.top * ch / h);
    out.right = out.left + Trunc(cw * (layout.right - layout.left) / w);
    out.bottom = out.top + Trunc(ch * (layout.bottom - layout.top) / h);
    return out;
  }
  out.left = fit.page.left + Trunc(fit.scale(layout.left));
  out.top = fit.page.top + Trunc(fit.scale(layout.top));
  out.right = out.left + Trunc(fit.scale(layout.right - layout.left));
  out.bottom = out.top + Trunc(fit.scale(layout.bottom - layout.top));
  return out;
}
