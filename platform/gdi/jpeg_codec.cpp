#include "platform/gdi/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace plat::gdi {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the set-up point of the call in progress. The functions
// that set the jump point keep only trivially destructible locals between
// setjmp and the library calls, so the jump skips no destructor.
struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void SilentOutput(j_common_ptr) {}

void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.mgr);
  err.mgr.error_exit = ErrorExit;
  err.mgr.output_message = SilentOutput;
  err.message[0] = 0;
}

// Decoding state whose storage lives in the caller: the surface is
// allocated through a callback so no C++ object is created in the frame
// that holds the jump point.
struct DecodeJob {
  const std::uint8_t* data;
  std::size_t size;
  int denominator;
  Surface* out;
  bool cmyk_inverted;  // Adobe CMYK: values stored inverted
  const char* failure;
};

bool AllocateSurface(DecodeJob* job, JDIMENSION w, JDIMENSION h) {
  if (w == 0 || h == 0 || static_cast<std::int64_t>(w) * h > MaxSurfacePixels) return false;
  // Every row is written by the decoder (BGRA with opaque alpha, or CMYK
  // turned into it), so the pixels start unset.
  *job->out = Surface(static_cast<int>(w), static_cast<int>(h), Surface::Unfilled{});
  return true;
}

void CmykRowToBgra(std::uint8_t* row, JDIMENSION width, bool inverted) {
  // In place: four bytes C, M, Y, K become B, G, R, A.
  for (JDIMENSION x = 0; x < width; ++x) {
    std::uint8_t* p = row + 4 * x;
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) { c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k; }
    p[0] = static_cast<std::uint8_t>(y * k / 255);
    p[1] = static_cast<std::uint8_t>(m * k / 255);
    p[2] = static_cast<std::uint8_t>(c * k / 255);
    p[3] = 255;
  }
}

// Reads the header and sets the output up: the scale, BGRA (or CMYK, turned
// into BGRA row by row). Called after the jump point is set; null when the
// output can be decoded, else why not.
const char* SetUpDecode(jpeg_decompress_struct* cinfo, const std::uint8_t* data, std::size_t size, int denominator,
                        bool* cmyk, bool* cmyk_inverted) {
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_save_markers(cinfo, JPEG_APP0 + 14, 0xFFFF);
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return "no JPEG header";
  // Decoded pictures may be scaled down, so the source may exceed the
  // surface limit; but a header promising far more pixels than the data
  // could describe (even flat areas cost bits per block) is refused.
  const std::int64_t source_pixels = static_cast<std::int64_t>(cinfo->image_width) * cinfo->image_height;
  if (source_pixels > MaxSurfacePixels * 64 ||
      source_pixels > (std::int64_t{1} << 24) + static_cast<std::int64_t>(size) * 4096)
    return "JPEG dimensions out of range";
  cinfo->scale_num = 1;
  cinfo->scale_denom = static_cast<unsigned>(denominator);
  *cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = *cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  *cmyk_inverted = *cmyk && cinfo->saw_Adobe_marker;
  jpeg_calc_output_dimensions(cinfo);
  const JDIMENSION w = cinfo->output_width, h = cinfo->output_height;
  if (w == 0 || h == 0 || static_cast<std::int64_t>(w) * h > MaxSurfacePixels) return "JPEG dimensions out of range";
  return nullptr;
}

bool RunDecode(DecodeJob* job, ErrorManager* err, bool header_only, JDIMENSION* out_w, JDIMENSION* out_h) {
  jpeg_decompress_struct cinfo;
  cinfo.err = &err->mgr;
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&cinfo);
    job->failure = err->message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  if (header_only) {
    jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
      jpeg_destroy_decompress(&cinfo);
      job->failure = "no JPEG header";
      return false;
    }
    *out_w = cinfo.image_width;
    *out_h = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
  bool cmyk = false;
  const char* refused = SetUpDecode(&cinfo, job->data, job->size, job->denominator, &cmyk, &job->cmyk_inverted);
  if (refused || !AllocateSurface(job, cinfo.output_width, cinfo.output_height)) {
    jpeg_destroy_decompress(&cinfo);
    job->failure = refused ? refused : "JPEG dimensions out of range";
    return false;
  }
  jpeg_start_decompress(&cinfo);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(job->out->row(static_cast<int>(cinfo.output_scanline)));
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (cmyk) CmykRowToBgra(row, cinfo.output_width, job->cmyk_inverted);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

struct EncodeJob {
  const Surface* in;
  const JpegEncodeOptions* options;
  const JpegKeep* keep;
  unsigned char* buffer;
  unsigned long size;
  const char* failure;
};

bool RunEncode(EncodeJob* job, ErrorManager* err) {
  jpeg_compress_struct cinfo;
  cinfo.err = &err->mgr;
  if (setjmp(err->jump)) {
    jpeg_destroy_compress(&cinfo);
    job->failure = err->message;
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &job->buffer, &job->size);
  cinfo.image_width = static_cast<JDIMENSION>(job->in->width());
  cinfo.image_height = static_cast<JDIMENSION>(job->in->height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, job->options->quality < 1 ? 1 : (job->options->quality > 100 ? 100 : job->options->quality),
                   TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = static_cast<UINT8>(job->options->density_unit);
  cinfo.X_density = static_cast<UINT16>(job->options->x_density);
  cinfo.Y_density = static_cast<UINT16>(job->options->y_density);
  const int h = job->keep->luma_h_sampling, v = job->keep->luma_v_sampling;
  if (h >= 1 && h <= 2 && v >= 1 && v <= 2) {
    cinfo.comp_info[0].h_samp_factor = h;
    cinfo.comp_info[0].v_samp_factor = v;
  }
  jpeg_start_compress(&cinfo, TRUE);
  for (const JpegMarker& marker : job->keep->markers) {
    if (marker.data.size() > 65533) continue;
    jpeg_write_marker(&cinfo, marker.code, marker.data.data(), static_cast<unsigned>(marker.data.size()));
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(job->in->row(static_cast<int>(cinfo.next_scanline))));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// A scale libjpeg offers and the marker every JPEG file starts with.
bool CanDecode(std::span<const std::uint8_t> data, const JpegDecodeOptions& options, std::string* error) {
  const int d = options.scale_denominator;
  if (d != 1 && d != 2 && d != 4 && d != 8) {
    if (error) *error = "unsupported scale";
    return false;
  }
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) {
    if (error) *error = "not a JPEG file";
    return false;
  }
  return true;
}

}  // namespace

std::optional<Surface> DecodeJpeg(std::span<const std::uint8_t> data, const JpegDecodeOptions& options,
                                  std::string* error) {
  if (!CanDecode(data, options, error)) return std::nullopt;
  Surface out;
  ErrorManager err;
  InitErrors(err);
  DecodeJob job{data.data(), data.size(), options.scale_denominator, &out, false, nullptr};
  JDIMENSION w = 0, h = 0;
  if (!RunDecode(&job, &err, false, &w, &h)) {
    if (error) *error = job.failure ? job.failure : "JPEG decoding failed";
    return std::nullopt;
  }
  return out;
}

struct JpegRowReader::State {
  ErrorManager err;
  jpeg_decompress_struct cinfo;
  bool created = false;
  bool cmyk = false;
  bool cmyk_inverted = false;
  int next = 0;  // the row the decoder gives next
  // The last rows decoded, each in its own place of a small ring. With every
  // row decoded into one and the same buffer, the smooth scaling that reads
  // the rows ran at half its speed on a whole decoded picture (measured on a
  // 12-megapixel photo, the same scaling code both ways).
  static constexpr int kRingRows = 16;
  std::vector<std::uint32_t> ring;
  std::uint32_t* RingRow(int y) {
    return ring.data() + static_cast<std::size_t>(y % kRingRows) * cinfo.output_width;
  }
  std::string failure;

  State() { InitErrors(err); }
  ~State() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
};

namespace {

// The reader's libjpeg calls, each behind its own jump point with nothing
// to destroy in between; null on success, else why it failed.
const char* StartRows(JpegRowReader::State* state, const std::uint8_t* data, std::size_t size, int denominator) {
  jpeg_decompress_struct* cinfo = &state->cinfo;
  cinfo->err = &state->err.mgr;
  if (setjmp(state->err.jump)) return state->err.message;
  jpeg_create_decompress(cinfo);
  state->created = true;
  const char* refused = SetUpDecode(cinfo, data, size, denominator, &state->cmyk, &state->cmyk_inverted);
  if (refused) return refused;
  jpeg_start_decompress(cinfo);
  return nullptr;
}

const char* ReadRowsThrough(JpegRowReader::State* state, int y) {
  jpeg_decompress_struct* cinfo = &state->cinfo;
  if (setjmp(state->err.jump)) return state->err.message;
  while (state->next <= y) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(state->RingRow(state->next));
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return "JPEG decoding stopped early";
    ++state->next;
  }
  if (state->cmyk) CmykRowToBgra(reinterpret_cast<JSAMPROW>(state->RingRow(y)), cinfo->output_width, state->cmyk_inverted);
  return nullptr;
}

}  // namespace

std::optional<JpegRowReader> JpegRowReader::Open(std::span<const std::uint8_t> data,
                                                 const JpegDecodeOptions& options, std::string* error) {
  if (!CanDecode(data, options, error)) return std::nullopt;
  auto state = std::make_unique<State>();
  if (const char* failure = StartRows(state.get(), data.data(), data.size(), options.scale_denominator)) {
    if (error) *error = failure;
    return std::nullopt;
  }
  state->ring.resize(static_cast<std::size_t>(state->cinfo.output_width) * State::kRingRows);
  return JpegRowReader(std::move(state));
}

JpegRowReader::JpegRowReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
JpegRowReader::~JpegRowReader() = default;
JpegRowReader::JpegRowReader(JpegRowReader&&) noexcept = default;
JpegRowReader& JpegRowReader::operator=(JpegRowReader&&) noexcept = default;

int JpegRowReader::width() const { return static_cast<int>(state_->cinfo.output_width); }
int JpegRowReader::height() const { return static_cast<int>(state_->cinfo.output_height); }

const std::uint32_t* JpegRowReader::Row(int y) {
  if (!state_->failure.empty()) return nullptr;
  if (y < state_->next - 1 || y >= height()) {
    state_->failure = "JPEG rows asked for out of order";
    return nullptr;
  }
  if (y >= state_->next) {
    if (const char* failure = ReadRowsThrough(state_.get(), y)) {
      state_->failure = failure;
      return nullptr;
    }
  }
  return state_->RingRow(y);
}

std::string JpegRowReader::Failure() const { return state_->failure; }

std::optional<std::pair<int, int>> JpegDimensions(std::span<const std::uint8_t> data) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  Surface unused;
  ErrorManager err;
  InitErrors(err);
  DecodeJob job{data.data(), data.size(), 1, &unused, false, nullptr};
  JDIMENSION w = 0, h = 0;
  if (!RunDecode(&job, &err, true, &w, &h)) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}

std::vector<std::uint8_t> EncodeJpeg(const Surface& surface, const JpegEncodeOptions& options, std::string* error,
                                     const JpegKeep& keep) {
  if (surface.empty()) {
    if (error) *error = "empty image";
    return {};
  }
  ErrorManager err;
  InitErrors(err);
  EncodeJob job{&surface, &options, &keep, nullptr, 0, nullptr};
  const bool ok = RunEncode(&job, &err);
  std::vector<std::uint8_t> out;
  if (ok) out.assign(job.buffer, job.buffer + job.size);
  else if (error) *error = job.failure ? job.failure : "JPEG encoding failed";
  std::free(job.buffer);
  return out;
}

}  // namespace plat::gdi
