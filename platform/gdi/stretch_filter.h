// The two passes of the smooth stretch: a source row filtered across into
// channels of 8.8 fixed point, and filtered rows blended down into pixels.
// Each has a plain version and, where the processor has them, one on vector
// instructions giving the very same pixels.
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
};

// `columns` destination pixels of one source row: four channels each,
// (sum of channel x weight + 32) >> 6.
void FilterRowPlain(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out);
void FilterRow(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out);

// `pixels` destination pixels from `count` filtered rows and their weights:
// each channel min(255, (sum of value x weight + 2^21) >> 22).
void BlendRowsPlain(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
                    std::uint32_t* line);
void BlendRows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
               std::uint32_t* line);

}  // namespace plat::gdi
