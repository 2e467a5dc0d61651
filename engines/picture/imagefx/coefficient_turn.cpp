#include "engines/picture/imagefx/coefficient_turn.h"

#include <jerror.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace imagefx {

namespace {

using picture::Turn;

// How a turn maps target block (x, y) of a component to its source block
// and the coefficients inside it.
struct TurnShape {
  bool transposes;     // source rows become target columns
  bool reverse_x;      // the source column counts down
  bool reverse_y;      // the source row counts down
  bool negate_odd_columns;  // mirrored left to right in the target
  bool negate_odd_rows;     // mirrored top to bottom in the target
};

constexpr TurnShape ShapeOf(Turn turn) {
  switch (turn) {
    case Turn::None: return {false, false, false, false, false};
    case Turn::FlipHorizontal: return {false, true, false, true, false};
    case Turn::FlipVertical: return {false, false, true, false, true};
    case Turn::Rotate180: return {false, true, true, true, true};
    case Turn::Transpose: return {true, false, false, false, false};
    case Turn::Rotate90: return {true, false, true, true, false};
    case Turn::Rotate270: return {true, true, false, false, true};
    case Turn::Transverse: return {true, true, true, true, true};
  }
  return {false, false, false, false, false};
}

template <Turn kTurn>
void TurnBlock(const JCOEF* in, JCOEF* out) {
  constexpr TurnShape shape = ShapeOf(kTurn);
  if constexpr (!shape.transposes && !shape.negate_odd_columns && !shape.negate_odd_rows) {
    std::memcpy(out, in, sizeof(JBLOCK));
  } else {
    for (int r = 0; r < DCTSIZE; ++r) {
      for (int c = 0; c < DCTSIZE; ++c) {
        const JCOEF value = shape.transposes ? in[c * DCTSIZE + r] : in[r * DCTSIZE + c];
        const bool negate = (shape.negate_odd_columns && (c & 1)) != (shape.negate_odd_rows && (r & 1));
        out[r * DCTSIZE + c] = negate ? static_cast<JCOEF>(-value) : value;
      }
    }
  }
}

// One target row of blocks from the source.
template <Turn kTurn>
void TurnRow(const JBLOCKROW* source_rows, JDIMENSION source_width, JDIMENSION source_height, JDIMENSION y,
             JDIMENSION width, JBLOCKROW out) {
  constexpr TurnShape shape = ShapeOf(kTurn);
  for (JDIMENSION x = 0; x < width; ++x) {
    JDIMENSION sx = shape.transposes ? y : x;
    JDIMENSION sy = shape.transposes ? x : y;
    if (shape.reverse_x) sx = source_width - 1 - sx;
    if (shape.reverse_y) sy = source_height - 1 - sy;
    TurnBlock<kTurn>(source_rows[sy][sx], out[x]);
  }
}

}  // namespace

bool TurnIsPerfect(const jpeg_decompress_struct& source, Turn turn) {
  // A picture of one component is coded a block at a time.
  const JDIMENSION mcu_width = source.num_components == 1 ? DCTSIZE : source.max_h_samp_factor * DCTSIZE;
  const JDIMENSION mcu_height = source.num_components == 1 ? DCTSIZE : source.max_v_samp_factor * DCTSIZE;
  const bool whole_width = source.image_width % mcu_width == 0;
  const bool whole_height = source.image_height % mcu_height == 0;
  // The mirrored source side: x for these, y for those, both for the rest.
  switch (turn) {
    case Turn::FlipHorizontal:
    case Turn::Rotate270: return whole_width;
    case Turn::FlipVertical:
    case Turn::Rotate90: return whole_height;
    case Turn::Rotate180:
    case Turn::Transverse: return whole_width && whole_height;
    case Turn::None:
    case Turn::Transpose: return true;
  }
  return false;
}

void CoefficientTurn::Prepare(j_decompress_ptr source, jvirt_barray_ptr* coefficients, Turn turn) {
  turn_ = turn;
  components_ = source->num_components;
  const bool transposes = ShapeOf(turn).transposes;
  for (int ci = 0; ci < components_; ++ci) {
    const jpeg_component_info& component = source->comp_info[ci];
    Lane& lane = lanes_[ci];
    lane.source_width = component.width_in_blocks;
    lane.source_height = component.height_in_blocks;
    lane.width = transposes ? lane.source_height : lane.source_width;
    lane.height = transposes ? lane.source_width : lane.source_height;
    lane.source_rows = static_cast<JBLOCKROW*>((*source->mem->alloc_large)(
        reinterpret_cast<j_common_ptr>(source), JPOOL_IMAGE, sizeof(JBLOCKROW) * std::max<JDIMENSION>(1, lane.source_height)));
    // The decoder keeps the whole picture in memory (no backing store), so
    // a row's address stays valid after the access that returned it.
    for (JDIMENSION row = 0; row < lane.source_height; ++row)
      lane.source_rows[row] = (*source->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(source),
                                                                  coefficients[ci], row, 1, FALSE)[0];
    lane.band = (*source->mem->alloc_barray)(reinterpret_cast<j_common_ptr>(source), JPOOL_IMAGE,
                                             std::max<JDIMENSION>(1, lane.width), kBandRows);
    handles_[ci] = reinterpret_cast<jvirt_barray_ptr>(&lane);
  }
}

jvirt_barray_ptr* CoefficientTurn::Attach(j_compress_ptr target) {
  if (ShapeOf(turn_).transposes) {
    std::swap(target->image_width, target->image_height);
    for (int ci = 0; ci < target->num_components; ++ci)
      std::swap(target->comp_info[ci].h_samp_factor, target->comp_info[ci].v_samp_factor);
    for (JQUANT_TBL* table : target->quant_tbl_ptrs) {
      if (!table) continue;
      for (int r = 0; r < DCTSIZE; ++r)
        for (int c = r + 1; c < DCTSIZE; ++c)
          std::swap(table->quantval[r * DCTSIZE + c], table->quantval[c * DCTSIZE + r]);
    }
  }
  // The compressor reads its coefficient arrays only through this method;
  // the handles given for them lead here instead of into its own memory.
  target->client_data = this;
  library_access_ = target->mem->access_virt_barray;
  target->mem->access_virt_barray = &CoefficientTurn::ServeRows;
  return handles_;
}

JBLOCKARRAY CoefficientTurn::ServeRows(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start_row,
                                       JDIMENSION num_rows, boolean writable) {
  auto* self = static_cast<CoefficientTurn*>(cinfo->client_data);
  for (int ci = 0; ci < self->components_; ++ci) {
    if (array != self->handles_[ci]) continue;
    if (writable || num_rows > kBandRows) ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    return self->Fill(reinterpret_cast<j_compress_ptr>(cinfo), ci, start_row, num_rows);
  }
  return self->library_access_(cinfo, array, start_row, num_rows, writable);
}

JBLOCKARRAY CoefficientTurn::Fill(j_compress_ptr target, int component, JDIMENSION start_row, JDIMENSION num_rows) {
  const Lane& lane = lanes_[component];
  // The compressor sizes its components from the turned picture; they must
  // match the blocks turned here.
  if (target->comp_info[component].width_in_blocks != lane.width ||
      target->comp_info[component].height_in_blocks != lane.height)
    ERREXIT(target, JERR_BAD_VIRTUAL_ACCESS);
  for (JDIMENSION r = 0; r < num_rows; ++r) {
    const JDIMENSION y = start_row + r;
    if (y >= lane.height) break;  // padding rows of the last band are never coded
    const auto row = [&]<Turn kTurn>() {
      TurnRow<kTurn>(lane.source_rows, lane.source_width, lane.source_height, y, lane.width, lane.band[r]);
    };
    switch (turn_) {
      case Turn::None: row.template operator()<Turn::None>(); break;
      case Turn::FlipHorizontal: row.template operator()<Turn::FlipHorizontal>(); break;
      case Turn::FlipVertical: row.template operator()<Turn::FlipVertical>(); break;
      case Turn::Transpose: row.template operator()<Turn::Transpose>(); break;
      case Turn::Transverse: row.template operator()<Turn::Transverse>(); break;
      case Turn::Rotate90: row.template operator()<Turn::Rotate90>(); break;
      case Turn::Rotate180: row.template operator()<Turn::Rotate180>(); break;
      case Turn::Rotate270: row.template operator()<Turn::Rotate270>(); break;
    }
  }
  return lane.band;
}

}  // namespace imagefx
