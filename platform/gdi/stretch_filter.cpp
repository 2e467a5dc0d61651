#include "platform/gdi/stretch_filter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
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

#if defined(__SSE2__)

namespace {

// Two weights side by side as 16-bit lanes, repeated: the multiplier of
// _mm_madd_epi16 over pairs of (first, second) values.
__m128i WeightPair(std::int32_t first, std::int32_t second) {
  return _mm_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(first) & 0xFFFF) |
                                         (static_cast<std::uint32_t>(second) << 16)));
}

// Four 32-bit lanes below 65536 stored as four 16-bit values: shifted into
// the signed range for the saturating pack, and back.
void StoreFour16(std::uint16_t* out, __m128i values) {
  const __m128i bias32 = _mm_set1_epi32(32768);
  const __m128i bias16 = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(values, bias32), _mm_setzero_si128());
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_xor_si128(packed, bias16));
}

}  // namespace

void FilterRow(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out) {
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

void BlendRows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
               std::uint32_t* line) {
  // The values reach 65280, beyond the signed 16 bits the multiply-add
  // takes: each is taken as value - 32768, and since a pixel's weights sum
  // to one, 32768 x one is added back.
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i back = _mm_set1_epi32((32768 << kFilterWeightBits) + (1 << 21));
  const std::size_t values = pixels * 4;
  std::size_t i = 0;
  for (; i + 8 <= values; i += 8) {
    __m128i lo = back, hi = back;
    for (int k = 0; k < count; k += 2) {
      const bool pair = k + 1 < count;
      const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i)), flip);
      const __m128i b =
          pair ? _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + i)), flip) : a;
      const __m128i w = WeightPair(weights[k], pair ? weights[k + 1] : 0);
      lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
      hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
    }
    const __m128i words = _mm_packs_epi32(_mm_srli_epi32(lo, 22), _mm_srli_epi32(hi, 22));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(line + i / 4), _mm_packus_epi16(words, words));
  }
  // A last odd pixel.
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

#else

void FilterRow(const std::uint32_t* source, const FilterTaps& taps, int columns, std::uint16_t* out) {
  FilterRowPlain(source, taps, columns, out);
}

void BlendRows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::size_t pixels,
               std::uint32_t* line) {
  BlendRowsPlain(rows, weights, count, pixels, line);
}

#endif

}  // namespace plat::gdi
