// The two passes of the smooth stretch: a source row filtered across into
// channels of 8.8 fixed point, and filtered rows blended down into pixels.
// Each has a plain version and, where the processor has them, versions on
// vector instructions giving the very same pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::gdi {

// Weights are fixed point with this many fraction bits; a destination
// pixel's weights sum to exactly one.
inline constexpr int kFilterWeightBits = 14;
inline constexpr std::int32_t kFilterOne = 1 << kFilterWeightBits;

// Filter taps of one axis: for each destination pixel the first source index
// and `count` weights for that many source pixels in a row from it.
struct FilterTaps {
  std::vector<std::int64_t> first;
  std::vector<std::uint32_t> offset;  // into weights
  std::vector<std::uint16_t> count;
  std::vector<std::int32_t> weights;

  // The same taps laid out for the vector passes by LayOutWindows: every
  // destination pixel weighs `window` source pixels in a row from
  // window_first (zero weights outside its own taps), the window kept inside
  // the source row. The 16-bit weights go in groups of four source pixels;
  // destination pixels go in blocks of four, a block's first group of each
  // of its pixels, then their second group, and so on.
  int window = 0;  // a multiple of four; zero when not laid out
  std::vector<std::int32_t> window_first;
  std::vector<std::int16_t> window_weights;
};

// Lays out `taps` for the vector passes over source rows `row_width` pixels
// long. Taps that do not all lie on the row or weigh from zero to one, and
// rows too short for the window, are left as they are: they take the
// general path.
void LayOutWindows(FilterTaps& taps, std::int64_t row_width);

// `columns` destination pixels of one source row: four channels each,
// (sum of channel x weight + 32) >> 6.
void FilterRowPlain(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out);
void FilterRow(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out);

// `pixels` destination pixels from `count` filtered rows and their weights
// (summing to one): each channel min(255, (sum of value x weight + 2^21) >> 22).
void BlendRowsPlain(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
                    std::uint32_t* line);
void BlendRows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
               std::uint32_t* line);

// The versions of both passes this processor runs, best last; FilterRow and
// BlendRows use the best. Listed so that each can be held to the plain one.
struct FilterPassVersion {
  const char* name;
  void (*filter_row)(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out);
  void (*blend_rows)(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
                     std::uint32_t* line);
};
const std::vector<FilterPassVersion>& FilterPassVersions();

}  // namespace plat::gdi
