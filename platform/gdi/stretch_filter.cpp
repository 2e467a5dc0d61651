#include "platform/gdi/stretch_filter.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace plat::gdi {

void FilterRowPlain(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out) {
  for (int c = 0; c < columns; ++c) {
    std::uint32_t acc[4] = {0, 0, 0, 0};
    const std::uint32_t* px = source + taps.first[c];
    const std::int32_t* w = taps.weights.data() + taps.offset[c];
    for (int k = 0; k < taps.count[c]; ++k) {
      const std::uint32_t p = px[k];
      const std::uint32_t wk = static_cast<std::uint32_t>(w[k]);
      acc[0] += (p & 0xFF) * wk;
      acc[1] += ((p >> 8) & 0xFF) * wk;
      acc[2] += ((p >> 16) & 0xFF) * wk;
      acc[3] += (p >> 24) * wk;
    }
    for (int ch = 0; ch < 4; ++ch) out[4 * c + ch] = static_cast<std::uint16_t>((acc[ch] + 32) >> 6);
  }
}

void BlendRowsPlain(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
                    std::uint32_t* line) {
  for (std::size_t c = 0; c < pixels; ++c) {
    std::uint32_t p = 0;
    for (std::size_t ch = 0; ch < 4; ++ch) {
      std::uint32_t acc = 0;
      for (int k = 0; k < count; ++k) acc += rows[k][4 * c + ch] * static_cast<std::uint32_t>(weights[k]);
      p |= std::min<std::uint32_t>(255, (acc + (1u << 21)) >> 22) << (8 * ch);
    }
    line[c] = p;
  }
}

void LayOutWindows(FilterTaps& taps, std::int64_t row_width) {
  taps.window = 0;
  taps.window_first.clear();
  taps.window_weights.clear();
  const std::size_t columns = taps.count.size();
  int most = 1;
  for (std::size_t c = 0; c < columns; ++c) {
    if (taps.first[c] < 0 || taps.first[c] + taps.count[c] > row_width) return;
    most = std::max<int>(most, taps.count[c]);
  }
  for (std::int32_t w : taps.weights)
    if (w < 0 || w > kFilterOne) return;
  const int window = (most + 3) / 4 * 4;
  // Window starts are held in 32 bits.
  if (row_width < window || row_width > INT32_MAX) return;
  const std::size_t groups = static_cast<std::size_t>(window / 4);
  taps.window_first.resize(columns);
  taps.window_weights.assign((columns + 3) / 4 * 4 * static_cast<std::size_t>(window), 0);
  for (std::size_t c = 0; c < columns; ++c) {
    // Near the row's end the window starts early enough to stay inside it;
    // the pixels it takes in before the taps weigh nothing.
    const std::int64_t start = std::min<std::int64_t>(taps.first[c], row_width - window);
    taps.window_first[c] = static_cast<std::int32_t>(start);
    const std::size_t shift = static_cast<std::size_t>(taps.first[c] - start);
    std::int16_t* block = taps.window_weights.data() + (c / 4) * 16 * groups + (c % 4) * 4;
    for (std::size_t k = 0; k < taps.count[c]; ++k) {
      const std::size_t at = shift + k;
      block[at / 4 * 16 + at % 4] = static_cast<std::int16_t>(taps.weights[taps.offset[c] + k]);
    }
  }
  taps.window = window;
}

#if defined(__SSE2__)

namespace {

// Two weights side by side as 16-bit lanes, repeated: the multiplier of
// _mm_madd_epi16 over pairs of (first, second) values.
std::uint32_t PairWord(std::int32_t first, std::int32_t second) {
  return (static_cast<std::uint32_t>(first) & 0xFFFF) | (static_cast<std::uint32_t>(second) << 16);
}
__m128i WeightPair(std::int32_t first, std::int32_t second) {
  return _mm_set1_epi32(static_cast<int>(PairWord(first, second)));
}

// Four 32-bit lanes below 65536 stored as four 16-bit values: shifted into
// the signed range for the saturating pack, and back.
void StoreFour16(std::uint16_t* out, __m128i values) {
  const __m128i bias32 = _mm_set1_epi32(32768);
  const __m128i bias16 = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(values, bias32), _mm_setzero_si128());
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_xor_si128(packed, bias16));
}

// Taps not laid out in windows, pixel by pixel.
void FilterAnyTapsSse2(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i round = _mm_set1_epi32(32);
  for (int c = 0; c < columns; ++c) {
    const std::uint32_t* px = source + taps.first[c];
    const std::int32_t* w = taps.weights.data() + taps.offset[c];
    const int n = taps.count[c];
    __m128i acc = zero;
    // Two source pixels at a time, their bytes interleaved channel by
    // channel, so that one multiply-add weighs both.
    int k = 0;
    for (; k + 1 < n; k += 2) {
      const __m128i a = _mm_cvtsi32_si128(static_cast<int>(px[k]));
      const __m128i b = _mm_cvtsi32_si128(static_cast<int>(px[k + 1]));
      const __m128i both = _mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), zero);
      acc = _mm_add_epi32(acc, _mm_madd_epi16(both, WeightPair(w[k], w[k + 1])));
    }
    if (k < n) {
      const __m128i a = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(px[k])), zero), zero);
      acc = _mm_add_epi32(acc, _mm_madd_epi16(a, WeightPair(w[k], 0)));
    }
    StoreFour16(out + 4 * c, _mm_srli_epi32(_mm_add_epi32(acc, round), 6));
  }
}

// Where destination pixel c's weights of its window's first group lie, the
// next groups following 16 weights apart.
const std::int16_t* WindowWeights(const std::int16_t* weights, int groups, int c) {
  const std::size_t column = static_cast<std::size_t>(c);
  return weights + column / 4 * 16 * static_cast<std::size_t>(groups) + column % 4 * 4;
}

// Four source pixels weighed by four weights: the channel sums.
__attribute__((always_inline)) inline __m128i WeighFourSse2(const std::uint32_t* px, const std::int16_t* w) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i p = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px)), _MM_SHUFFLE(3, 1, 2, 0));
  // Bytes of pixels 0 and 1 interleaved channel by channel, then of 2 and 3.
  const __m128i pairs = _mm_unpacklo_epi8(p, _mm_srli_si128(p, 8));
  const __m128i weights = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w));
  return _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), _mm_shuffle_epi32(weights, 0x00)),
                       _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), _mm_shuffle_epi32(weights, 0x55)));
}

// Two pixels at a time. kGroups, when not zero, is taps.window / 4.
template <int kGroups>
void FilterWindowsSse2(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out) {
  const int groups = kGroups ? kGroups : taps.window / 4;
  const std::int32_t* first = taps.window_first.data();
  const std::int16_t* weights = taps.window_weights.data();
  const __m128i round = _mm_set1_epi32(32);
  const __m128i bias32 = _mm_set1_epi32(32768);
  const __m128i bias16 = _mm_set1_epi16(static_cast<short>(0x8000));
  int c = 0;
  for (; c + 2 <= columns; c += 2) {
    const std::uint32_t* p0 = source + first[c];
    const std::uint32_t* p1 = source + first[c + 1];
    const std::int16_t* w = WindowWeights(weights, groups, c);  // pixel c + 1's follow, c being even
    __m128i a = round, b = round;
    for (int j = 0; j < groups; ++j) {
      a = _mm_add_epi32(a, WeighFourSse2(p0 + 4 * j, w + 16 * j));
      b = _mm_add_epi32(b, WeighFourSse2(p1 + 4 * j, w + 16 * j + 4));
    }
    // Shifted into the signed range for the saturating pack, and back.
    a = _mm_sub_epi32(_mm_srli_epi32(a, 6), bias32);
    b = _mm_sub_epi32(_mm_srli_epi32(b, 6), bias32);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * c), _mm_xor_si128(_mm_packs_epi32(a, b), bias16));
  }
  if (c < columns) {
    const std::uint32_t* p = source + first[c];
    const std::int16_t* w = WindowWeights(weights, groups, c);
    __m128i acc = round;
    for (int j = 0; j < groups; ++j) acc = _mm_add_epi32(acc, WeighFourSse2(p + 4 * j, w + 16 * j));
    StoreFour16(out + 4 * c, _mm_srli_epi32(acc, 6));
  }
}

void FilterRowSse2(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out) {
  switch (taps.window) {
    case 0: return FilterAnyTapsSse2(source, taps, columns, out);
    case 4: return FilterWindowsSse2<1>(source, taps, columns, out);
    default: return FilterWindowsSse2<0>(source, taps, columns, out);
  }
}

// The filtered values reach 65280, beyond the signed 16 bits the
// multiply-add takes: each is taken as value - 32768, and since a pixel's
// weights sum to one, 32768 x one is added back (with the rounding).
constexpr std::int32_t kBlendBack = (32768 << kFilterWeightBits) + (1 << 21);

// The weights of the rows taken in pairs, made once for a whole line.
class PairWords {
 public:
  PairWords(const std::int32_t* weights, int count) : pairs_((count + 1) / 2) {
    std::uint32_t* words = held_;
    if (pairs_ > kHeld) {
      many_.resize(static_cast<std::size_t>(pairs_));
      words = many_.data();
    }
    for (int k = 0; k < pairs_; ++k) words[k] = PairWord(weights[2 * k], 2 * k + 1 < count ? weights[2 * k + 1] : 0);
    words_ = words;
  }
  PairWords(const PairWords&) = delete;
  PairWords& operator=(const PairWords&) = delete;
  int pairs() const { return pairs_; }
  int operator[](int k) const { return static_cast<int>(words_[k]); }

 private:
  static constexpr int kHeld = 16;
  int pairs_;
  std::uint32_t held_[kHeld];
  std::vector<std::uint32_t> many_;
  const std::uint32_t* words_ = nullptr;
};

// Eight values (two pixels) from the rows from value i on, as eight 16-bit
// sums. kCount, when not zero, is `count`, and `fixed` the weights of the
// pairs of rows; otherwise they come from `words`. A last odd row is paired
// with itself, weighed zero.
template <int kCount>
__attribute__((always_inline)) inline __m128i BlendEightSse2(const std::uint16_t* const* rows, const __m128i* fixed,
                                                             const PairWords& words, int count, std::size_t i) {
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  if (kCount) count = kCount;
  __m128i lo = _mm_set1_epi32(kBlendBack), hi = lo;
  for (int k = 0; 2 * k < count; ++k) {
    const __m128i w = kCount ? fixed[k] : _mm_set1_epi32(words[k]);
    const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * k] + i)), flip);
    const __m128i b = 2 * k + 1 < count
                          ? _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * k + 1] + i)), flip)
                          : a;
    lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
    hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
  }
  return _mm_packs_epi32(_mm_srli_epi32(lo, 22), _mm_srli_epi32(hi, 22));
}

// Blends pixels [from, pixels) two at a time; a last odd pixel plainly.
template <int kCount>
void BlendPixelsSse2(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t from,
                     std::size_t pixels, std::uint32_t* line) {
  const PairWords words(weights, count);
  // A known number of rows and their weights held in registers.
  constexpr int kPairs = (kCount + 1) / 2;
  __m128i fixed[kPairs ? kPairs : 1];
  for (int k = 0; k < kPairs; ++k) fixed[k] = _mm_set1_epi32(words[k]);
  const std::uint16_t* held[kCount ? kCount : 1];
  for (int k = 0; k < kCount; ++k) held[k] = rows[k];
  const std::uint16_t* const* from_rows = kCount ? held : rows;
  const std::size_t values = pixels * 4;
  std::size_t i = from * 4;
  for (; i + 8 <= values; i += 8) {
    const __m128i sums = BlendEightSse2<kCount>(from_rows, fixed, words, count, i);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(line + i / 4), _mm_packus_epi16(sums, sums));
  }
  for (; i < values; i += 4) {
    std::uint32_t p = 0;
    for (std::size_t ch = 0; ch < 4; ++ch) {
      std::uint32_t acc = 0;
      for (int k = 0; k < count; ++k) acc += rows[k][i + ch] * static_cast<std::uint32_t>(weights[k]);
      p |= std::min<std::uint32_t>(255, (acc + (1u << 21)) >> 22) << (8 * ch);
    }
    line[i / 4] = p;
  }
}

void BlendFromSse2(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t from,
                   std::size_t pixels, std::uint32_t* line) {
  switch (count) {
    case 1: return BlendPixelsSse2<1>(rows, weights, count, from, pixels, line);
    case 2: return BlendPixelsSse2<2>(rows, weights, count, from, pixels, line);
    case 3: return BlendPixelsSse2<3>(rows, weights, count, from, pixels, line);
    case 4: return BlendPixelsSse2<4>(rows, weights, count, from, pixels, line);
    default: return BlendPixelsSse2<0>(rows, weights, count, from, pixels, line);
  }
}

void BlendRowsSse2(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
                   std::uint32_t* line) {
  BlendFromSse2(rows, weights, count, 0, pixels, line);
}

#define MARIVEL_AVX2 __attribute__((target("avx2")))
#define MARIVEL_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// Two runs of four source pixels in the two halves.
MARIVEL_AVX2_INLINE __m256i LoadTwoFours(const std::uint32_t* low, const std::uint32_t* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// Four destination pixels at a time, c and c + 2 in the halves of one
// register and c + 1 and c + 3 in another, so that packing the two puts
// them in order. Each half's four source pixels are shuffled into 16-bit
// pairs of pixels 0 and 1 channel by channel, and of 2 and 3, and weighed
// by one multiply-add each. kGroups, when not zero, is taps.window / 4.
template <int kGroups>
MARIVEL_AVX2 void FilterWindowsAvx2(const std::uint32_t* source, const FilterTaps& taps, int columns,
                                    std::uint16_t* out) {
  const int groups = kGroups ? kGroups : taps.window / 4;
  const std::int32_t* first = taps.window_first.data();
  const std::int16_t* weights = taps.window_weights.data();
  const __m256i pixels01 = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                            0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i pixels23 = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,  //
                                            8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  const __m256i round = _mm256_set1_epi32(32);
  int c = 0;
  for (; c + 4 <= columns; c += 4) {
    const std::uint32_t* p0 = source + first[c];
    const std::uint32_t* p1 = source + first[c + 1];
    const std::uint32_t* p2 = source + first[c + 2];
    const std::uint32_t* p3 = source + first[c + 3];
    const std::int16_t* w = weights + static_cast<std::size_t>(c) * 4 * static_cast<std::size_t>(groups);
    __m256i even = round, odd = round;
    for (int j = 0; j < groups; ++j) {
      // Weights of pixels c, c + 1 in the low half, c + 2, c + 3 in the high.
      const __m256i wq = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 16 * j));
      const __m256i a = LoadTwoFours(p0 + 4 * j, p2 + 4 * j);
      const __m256i b = LoadTwoFours(p1 + 4 * j, p3 + 4 * j);
      even = _mm256_add_epi32(even, _mm256_madd_epi16(_mm256_shuffle_epi8(a, pixels01), _mm256_shuffle_epi32(wq, 0x00)));
      even = _mm256_add_epi32(even, _mm256_madd_epi16(_mm256_shuffle_epi8(a, pixels23), _mm256_shuffle_epi32(wq, 0x55)));
      odd = _mm256_add_epi32(odd, _mm256_madd_epi16(_mm256_shuffle_epi8(b, pixels01), _mm256_shuffle_epi32(wq, 0xAA)));
      odd = _mm256_add_epi32(odd, _mm256_madd_epi16(_mm256_shuffle_epi8(b, pixels23), _mm256_shuffle_epi32(wq, 0xFF)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * c),
                        _mm256_packus_epi32(_mm256_srli_epi32(even, 6), _mm256_srli_epi32(odd, 6)));
  }
  // The last pixels one at a time.
  const __m128i pixels01h = _mm256_castsi256_si128(pixels01), pixels23h = _mm256_castsi256_si128(pixels23);
  for (; c < columns; ++c) {
    const std::uint32_t* px = source + first[c];
    const std::int16_t* w = WindowWeights(weights, groups, c);
    __m128i acc = _mm256_castsi256_si128(round);
    for (int j = 0; j < groups; ++j) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 4 * j));
      const __m128i wq = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + 16 * j));
      acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_shuffle_epi8(p, pixels01h), _mm_shuffle_epi32(wq, 0x00)));
      acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_shuffle_epi8(p, pixels23h), _mm_shuffle_epi32(wq, 0x55)));
    }
    acc = _mm_srli_epi32(acc, 6);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * c), _mm_packus_epi32(acc, acc));
  }
}

MARIVEL_AVX2 void FilterRowAvx2(const std::uint32_t* source, const FilterTaps& taps, int columns,
                                std::uint16_t* out) {
  switch (taps.window) {
    case 0: return FilterAnyTapsSse2(source, taps, columns, out);
    case 4: return FilterWindowsAvx2<1>(source, taps, columns, out);
    default: return FilterWindowsAvx2<0>(source, taps, columns, out);
  }
}

// Sixteen values (four pixels) from the rows from value i on, as sixteen
// 16-bit sums in order: the 32-bit sums of the low and high halves of each
// 128-bit lane pack back into that lane. kCount as in BlendEightSse2.
template <int kCount>
MARIVEL_AVX2_INLINE __m256i BlendSixteenAvx2(const std::uint16_t* const* rows, const __m256i* fixed,
                                             const PairWords& words, int count, std::size_t i) {
  const __m256i flip = _mm256_set1_epi16(static_cast<short>(0x8000));
  if (kCount) count = kCount;
  __m256i lo = _mm256_set1_epi32(kBlendBack), hi = lo;
  for (int k = 0; 2 * k < count; ++k) {
    const __m256i w = kCount ? fixed[k] : _mm256_set1_epi32(words[k]);
    const __m256i a =
        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[2 * k] + i)), flip);
    const __m256i b =
        2 * k + 1 < count
            ? _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[2 * k + 1] + i)), flip)
            : a;
    lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
    hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
  }
  return _mm256_packs_epi32(_mm256_srli_epi32(lo, 22), _mm256_srli_epi32(hi, 22));
}

// Eight pixels at a time; the last few through the 128-bit version.
template <int kCount>
MARIVEL_AVX2 void BlendPixelsAvx2(const std::uint16_t* const* rows, const std::int32_t* weights, int count,
                                  std::size_t pixels, std::uint32_t* line) {
  const PairWords words(weights, count);
  constexpr int kPairs = (kCount + 1) / 2;
  __m256i fixed[kPairs ? kPairs : 1];
  for (int k = 0; k < kPairs; ++k) fixed[k] = _mm256_set1_epi32(words[k]);
  const std::uint16_t* held[kCount ? kCount : 1];
  for (int k = 0; k < kCount; ++k) held[k] = rows[k];
  const std::uint16_t* const* from_rows = kCount ? held : rows;
  const std::size_t values = pixels * 4;
  std::size_t i = 0;
  for (; i + 32 <= values; i += 32) {
    const __m256i low = BlendSixteenAvx2<kCount>(from_rows, fixed, words, count, i);
    const __m256i high = BlendSixteenAvx2<kCount>(from_rows, fixed, words, count, i + 16);
    // The byte pack interleaves the two by lanes; the permute undoes that.
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + i / 4), bytes);
  }
  BlendFromSse2(rows, weights, count, i / 4, pixels, line);
}

MARIVEL_AVX2 void BlendRowsAvx2(const std::uint16_t* const* rows, const std::int32_t* weights, int count,
                                std::size_t pixels, std::uint32_t* line) {
  switch (count) {
    case 1: return BlendPixelsAvx2<1>(rows, weights, count, pixels, line);
    case 2: return BlendPixelsAvx2<2>(rows, weights, count, pixels, line);
    case 3: return BlendPixelsAvx2<3>(rows, weights, count, pixels, line);
    case 4: return BlendPixelsAvx2<4>(rows, weights, count, pixels, line);
    default: return BlendPixelsAvx2<0>(rows, weights, count, pixels, line);
  }
}

#undef MARIVEL_AVX2
#undef MARIVEL_AVX2_INLINE

std::vector<FilterPassVersion> MakeVersions() {
  std::vector<FilterPassVersion> versions{{"sse2", FilterRowSse2, BlendRowsSse2}};
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) versions.push_back({"avx2", FilterRowAvx2, BlendRowsAvx2});
  return versions;
}

}  // namespace

#else

namespace {

std::vector<FilterPassVersion> MakeVersions() { return {{"plain", FilterRowPlain, BlendRowsPlain}}; }

}  // namespace

#endif

const std::vector<FilterPassVersion>& FilterPassVersions() {
  static const std::vector<FilterPassVersion> versions = MakeVersions();
  return versions;
}

namespace {

const FilterPassVersion& Best() {
  static const FilterPassVersion best = FilterPassVersions().back();
  return best;
}

}  // namespace

void FilterRow(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out) {
  Best().filter_row(source, taps, columns, out);
}

void BlendRows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
               std::uint32_t* line) {
  Best().blend_rows(rows, weights, count, pixels, line);
}

}  // namespace plat::gdi
