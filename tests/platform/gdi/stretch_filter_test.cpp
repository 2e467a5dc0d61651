#include "platform/gdi/stretch_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using plat::gdi::FilterTaps;
using plat::gdi::kFilterOne;

// Random non-negative weights for `count` taps summing to exactly one,
// the extremes (a single tap of weight one, zero weights) included.
std::vector<std::int32_t> WeightsSummingToOne(std::mt19937& random, int count) {
  std::vector<std::int32_t> weights(static_cast<std::size_t>(count), 0);
  std::int32_t left = kFilterOne;
  for (int k = 0; k + 1 < count; ++k) {
    weights[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(random() % static_cast<unsigned>(left + 1));
    left -= weights[static_cast<std::size_t>(k)];
  }
  weights.back() += left;
  return weights;
}

// The vector passes must give the very pixels of the plain ones: channels
// at their extremes (0 and 255 everywhere, alpha included), tap counts odd
// and even from one to a large shrink's, and rows of odd pixel counts.
TEST(StretchFilterTest, TheFastPassesGiveThePlainPassesPixels) {
  std::mt19937 random(7);
  for (const int columns : {1, 2, 7, 64, 333}) {
    for (const int most : {1, 2, 3, 9, 24}) {
      const int sourceWidth = columns * most + most;
      std::vector<std::uint32_t> source(static_cast<std::size_t>(sourceWidth));
      for (std::uint32_t& p : source) {
        const unsigned kind = random() % 4;
        p = kind == 0 ? 0xFFFFFFFFu : kind == 1 ? 0u : static_cast<std::uint32_t>(random());
      }
      FilterTaps taps;
      for (int c = 0; c < columns; ++c) {
        const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
        taps.first.push_back(random() % static_cast<unsigned>(sourceWidth - count + 1));
        taps.offset.push_back(static_cast<std::uint32_t>(taps.weights.size()));
        taps.count.push_back(static_cast<std::uint16_t>(count));
        for (std::int32_t w : WeightsSummingToOne(random, count)) taps.weights.push_back(w);
      }
      std::vector<std::uint16_t> plain(static_cast<std::size_t>(columns) * 4), fast(plain.size());
      plat::gdi::FilterRowPlain(source.data(), taps, columns, plain.data());
      plat::gdi::FilterRow(source.data(), taps, columns, fast.data());
      ASSERT_EQ(fast, plain) << columns << " columns, up to " << most << " taps";

      // Filtered rows (values up to 255 x 256) blended down.
      std::vector<std::vector<std::uint16_t>> rows(static_cast<std::size_t>(most));
      std::vector<const std::uint16_t*> pointers;
      for (auto& row : rows) {
        row.resize(static_cast<std::size_t>(columns) * 4);
        for (std::uint16_t& v : row) {
          const unsigned kind = random() % 4;
          v = static_cast<std::uint16_t>(kind == 0 ? 65280 : kind == 1 ? 0 : random() % 65281);
        }
        pointers.push_back(row.data());
      }
      const std::vector<std::int32_t> weights = WeightsSummingToOne(random, most);
      std::vector<std::uint32_t> plainLine(static_cast<std::size_t>(columns)), fastLine(plainLine.size());
      plat::gdi::BlendRowsPlain(pointers.data(), weights.data(), most, plainLine.size(), plainLine.data());
      plat::gdi::BlendRows(pointers.data(), weights.data(), most, fastLine.size(), fastLine.data());
      ASSERT_EQ(fastLine, plainLine) << columns << " pixels, " << most << " rows";
    }
  }
}

}  // namespace
