// The eight lossless turns of a JPEG picture done on its DCT coefficients:
// block positions move, coefficients are transposed and odd frequencies
// change sign where the picture is mirrored. The turned picture is never
// held whole: the compressor is handed each band of rows as it asks for it,
// computed from the source's coefficients, so a turn costs one copy of the
// picture in memory instead of two.
#pragma once

#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

#include "engines/picture/picture_core/pixel_ops.h"

namespace imagefx {

// Whether `turn` moves only whole MCUs: a mirrored side must be a multiple
// of the MCU, else its partial edge blocks would land inside the picture.
bool TurnIsPerfect(const jpeg_decompress_struct& source, picture::Turn turn);

// Both calls may leave through the library's error_exit.
class CoefficientTurn {
 public:
  // After jpeg_read_coefficients: records where each row of the source's
  // coefficients lies (they stay in memory) and allocates the bands.
  void Prepare(j_decompress_ptr source, jvirt_barray_ptr* coefficients, picture::Turn turn);

  // After jpeg_copy_critical_parameters(source, target): turns the
  // target's size, sampling factors and quantisation tables, and returns
  // the arrays to pass to jpeg_write_coefficients. Their rows are served by
  // this object, which must outlive the compression.
  jvirt_barray_ptr* Attach(j_compress_ptr target);

 private:
  struct Lane {                          // one colour component
    JBLOCKROW* source_rows = nullptr;    // the source's block rows
    JDIMENSION source_width = 0, source_height = 0;  // in blocks
    JDIMENSION width = 0, height = 0;    // turned, in blocks
    JBLOCKARRAY band = nullptr;          // rows handed to the compressor
  };
  static constexpr int kBandRows = MAX_SAMP_FACTOR;

  static JBLOCKARRAY ServeRows(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start_row,
                               JDIMENSION num_rows, boolean writable);
  JBLOCKARRAY Fill(j_compress_ptr target, int component, JDIMENSION start_row, JDIMENSION num_rows);

  picture::Turn turn_ = picture::Turn::None;
  int components_ = 0;
  Lane lanes_[MAX_COMPONENTS];
  jvirt_barray_ptr handles_[MAX_COMPONENTS] = {};
  JBLOCKARRAY (*library_access_)(j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean) = nullptr;
};

}  // namespace imagefx
