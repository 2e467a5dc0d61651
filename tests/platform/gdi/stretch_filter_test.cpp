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

// Random taps of up to `most` source pixels each on a row `width` pixels
// long: the first pixel has `most` of them at the row's very end, and every
// few pixels have theirs at the end or at the start.
FilterTaps RandomTaps(std::mt19937& random, int columns, int most, int width) {
  FilterTaps taps;
  for (int c = 0; c < columns; ++c) {
    const int count = c == 0 ? most : 1 + static_cast<int>(random() % static_cast<unsigned>(most));
    const int last = width - count;
    taps.first.push_back(c % 5 == 0 ? last : c % 5 == 1 ? 0 : random() % static_cast<unsigned>(last + 1));
    taps.offset.push_back(static_cast<std::uint32_t>(taps.weights.size()));
    taps.count.push_back(static_cast<std::uint16_t>(count));
    for (std::int32_t w : WeightsSummingToOne(random, count)) taps.weights.push_back(w);
  }
  return taps;
}

// Every vector version must give the very pixels of the plain passes:
// channels at their extremes (0 and 255 everywhere, alpha included), tap
// counts odd and even from one to a heavy shrink's, windows of four source
// pixels and of several fours, windows pushed back from the row's end and
// rows too short for a window, rows of pixel counts that are no multiple of
// the vector widths. The rows are exactly as long as they are, so the
// sanitizers catch a read past their end.
TEST(StretchFilterTest, TheFastPassesGiveThePlainPassesPixels) {
  std::mt19937 random(7);
  for (const int columns : {1, 2, 3, 4, 5, 7, 9, 64, 333}) {
    for (const int most : {1, 2, 3, 4, 5, 9, 24, 40}) {
      // A row with room to spare, and one just as long as the widest taps.
      for (const int sourceWidth : {columns * most + most, most}) {
        std::vector<std::uint32_t> source(static_cast<std::size_t>(sourceWidth));
        for (std::uint32_t& p : source) {
          const unsigned kind = random() % 4;
          p = kind == 0 ? 0xFFFFFFFFu : kind == 1 ? 0u : static_cast<std::uint32_t>(random());
        }
        FilterTaps taps = RandomTaps(random, columns, most, sourceWidth);
        std::vector<std::uint16_t> plain(static_cast<std::size_t>(columns) * 4);
        plat::gdi::FilterRowPlain(source.data(), taps, columns, plain.data());
        for (const bool windows : {false, true}) {
          if (windows) {
            plat::gdi::LayOutWindows(taps, sourceWidth);
            const int window = (most + 3) / 4 * 4;
            ASSERT_EQ(taps.window, sourceWidth >= window ? window : 0) << sourceWidth << " wide, " << most << " taps";
          }
          for (const plat::gdi::FilterPassVersion& version : plat::gdi::FilterPassVersions()) {
            std::vector<std::uint16_t> fast(plain.size());
            version.filter_row(source.data(), taps, columns, fast.data());
            ASSERT_EQ(fast, plain) << version.name << ": " << columns << " columns, up to " << most << " taps on "
                                   << sourceWidth << " pixels, " << (windows ? "in windows" : "as they are");
          }
        }
      }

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
      std::vector<std::uint32_t> plainLine(static_cast<std::size_t>(columns));
      plat::gdi::BlendRowsPlain(pointers.data(), weights.data(), most, plainLine.size(), plainLine.data());
      for (const plat::gdi::FilterPassVersion& version : plat::gdi::FilterPassVersions()) {
        std::vector<std::uint32_t> fastLine(plainLine.size());
        version.blend_rows(pointers.data(), weights.data(), most, fastLine.size(), fastLine.data());
        ASSERT_EQ(fastLine, plainLine) << version.name << ": " << columns << " pixels, " << most << " rows";
      }
    }
  }
}

}  // namespace
