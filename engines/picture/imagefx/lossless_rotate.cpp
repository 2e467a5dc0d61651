#include "engines/picture/imagefx/lossless_rotate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
// after jpeglib.h
#include <jerror.h>

#include "engines/picture/imagefx/coefficient_turn.h"
#include "engines/picture/picture_core/exif_block.h"
#include "engines/picture/picture_core/pixel_ops.h"
#include "platform/gdi/surface.h"
#include "platform/sys/atomic_file.h"

namespace imagefx {

namespace {

// The file is read and the result written in pieces of this size.
constexpr std::size_t kChunk = 64 * 1024;

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the function that set the jump point. Those functions
// hold no objects with destructors, and all state lives in a TurnJob that
// their caller owns, so the jump skips no clean-up.
struct ErrorReport {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
  auto* report = reinterpret_cast<ErrorReport*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, report->message);
  std::longjmp(report->jump, 1);
}

void Quiet(j_common_ptr) {}

jpeg_error_mgr* InitErrors(ErrorReport& report) {
  jpeg_std_error(&report.manager);
  report.manager.error_exit = JumpOut;
  report.manager.output_message = Quiet;
  report.message[0] = 0;
  return &report.manager;
}

// Reads the file through a small buffer: the file is never held whole.
struct FileSource {
  jpeg_source_mgr manager;
  int fd = -1;
  JOCTET* buffer = nullptr;
  bool at_start = true;
};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<FileSource*>(cinfo->src)->at_start = true; }

boolean FillInput(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<FileSource*>(cinfo->src);
  ssize_t got;
  do got = ::read(source->fd, source->buffer, kChunk);
  while (got < 0 && errno == EINTR);
  if (got < 0) ERREXIT(cinfo, JERR_FILE_READ);
  if (got == 0) {
    if (source->at_start) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // A cut file ends as if complete; the missing blocks stay flat.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    got = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = static_cast<std::size_t>(got);
  source->at_start = false;
  return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = cinfo->src;
  while (static_cast<std::size_t>(count) > source->bytes_in_buffer) {
    count -= static_cast<long>(source->bytes_in_buffer);
    FillInput(cinfo);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// Writes the result to a descriptor as it comes, or collects it in memory
// for a writer that takes the content whole.
struct ResultSink {
  jpeg_destination_mgr manager;
  int fd = -1;
  std::vector<std::uint8_t>* memory = nullptr;
  JOCTET* buffer = nullptr;
  int error = 0;  // errno of a failed write
};

void FlushSink(j_compress_ptr cinfo, std::size_t length) {
  auto* sink = reinterpret_cast<ResultSink*>(cinfo->dest);
  if (sink->memory) {
    sink->memory->insert(sink->memory->end(), sink->buffer, sink->buffer + length);
  } else if ((sink->error = plat::WriteAll(sink->fd, std::string_view(reinterpret_cast<const char*>(sink->buffer),
                                                                          length))) != 0) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
}

void InitSink(j_compress_ptr cinfo) {
  auto* sink = reinterpret_cast<ResultSink*>(cinfo->dest);
  sink->manager.next_output_byte = sink->buffer;
  sink->manager.free_in_buffer = kChunk;
}

boolean EmptySink(j_compress_ptr cinfo) {
  FlushSink(cinfo, kChunk);
  InitSink(cinfo);
  return TRUE;
}

void TermSink(j_compress_ptr cinfo) { FlushSink(cinfo, kChunk - cinfo->dest->free_in_buffer); }

struct TurnJob {
  jpeg_decompress_struct source{};
  jpeg_compress_struct target{};
  ErrorReport source_errors{};
  ErrorReport target_errors{};
  FileSource input{};
  ResultSink output{};
  CoefficientTurn turn;
  bool source_made = false;
  bool target_made = false;

  TurnJob() = default;
  TurnJob(const TurnJob&) = delete;
  TurnJob& operator=(const TurnJob&) = delete;
  ~TurnJob() {
    if (target_made) jpeg_destroy_compress(&target);
    if (source_made) jpeg_destroy_decompress(&source);
  }
};

bool ReadHeader(TurnJob* job) {
  job->source.err = InitErrors(job->source_errors);
  if (setjmp(job->source_errors.jump)) return false;
  job->source_made = true;  // destroying a zeroed or half-made object is safe
  jpeg_create_decompress(&job->source);
  j_common_ptr common = reinterpret_cast<j_common_ptr>(&job->source);
  job->input.buffer = static_cast<JOCTET*>((*job->source.mem->alloc_small)(common, JPOOL_PERMANENT, kChunk));
  job->input.manager.init_source = InitSource;
  job->input.manager.fill_input_buffer = FillInput;
  job->input.manager.skip_input_data = SkipInput;
  job->input.manager.resync_to_restart = jpeg_resync_to_restart;
  job->input.manager.term_source = TermSource;
  job->source.src = &job->input.manager;
  // Every comment and application marker is copied to the result.
  jpeg_save_markers(&job->source, JPEG_COM, 0xFFFF);
  for (int m = 0; m < 16; ++m) jpeg_save_markers(&job->source, JPEG_APP0 + m, 0xFFFF);
  jpeg_read_header(&job->source, TRUE);
  return true;
}

bool ReadCoefficients(TurnJob* job, picture::Turn turn) {
  if (setjmp(job->source_errors.jump)) return false;
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&job->source);
  job->turn.Prepare(&job->source, coefficients, turn);
  return true;
}

bool StartsWith(const jpeg_marker_struct& marker, const char* prefix, unsigned length) {
  return marker.data_length >= length && std::memcmp(marker.data, prefix, length) == 0;
}

bool IsExif(const jpeg_marker_struct& marker) {
  return marker.marker == JPEG_APP0 + 1 && StartsWith(marker, reinterpret_cast<const char*>(picture::kExifPrefix), 6);
}

bool WriteTurned(TurnJob* job) {
  job->target.err = InitErrors(job->target_errors);
  if (setjmp(job->target_errors.jump)) return false;
  job->target_made = true;
  jpeg_create_compress(&job->target);
  jpeg_copy_critical_parameters(&job->source, &job->target);
  jvirt_barray_ptr* arrays = job->turn.Attach(&job->target);
  // A file that opens with its Exif block gets no JFIF header put before it.
  const jpeg_saved_marker_ptr first = job->source.marker_list;
  if (first && IsExif(*first)) job->target.write_JFIF_header = FALSE;
  job->output.buffer = static_cast<JOCTET*>(
      (*job->target.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&job->target), JPOOL_PERMANENT, kChunk));
  job->output.manager.init_destination = InitSink;
  job->output.manager.empty_output_buffer = EmptySink;
  job->output.manager.term_destination = TermSink;
  job->target.dest = &job->output.manager;
  jpeg_write_coefficients(&job->target, arrays);
  for (jpeg_saved_marker_ptr marker = job->source.marker_list; marker; marker = marker->next) {
    // The library writes its own JFIF and Adobe headers when it needs them.
    if (job->target.write_JFIF_header && marker->marker == JPEG_APP0 && StartsWith(*marker, "JFIF", 5)) continue;
    if (job->target.write_Adobe_marker && marker->marker == JPEG_APP0 + 14 && StartsWith(*marker, "Adobe", 5))
      continue;
    jpeg_write_marker(&job->target, marker->marker, marker->data, marker->data_length);
  }
  jpeg_finish_compress(&job->target);
  return true;
}

// The file's orientation: its last Exif block decides, as when it is shown.
int OrientationOf(const jpeg_decompress_struct& source) {
  int orientation = 1;
  for (jpeg_saved_marker_ptr marker = source.marker_list; marker; marker = marker->next)
    if (IsExif(*marker)) orientation = picture::ReadExifOrientation({marker->data + 6, marker->data_length - 6});
  return orientation;
}

// The copied Exif block says the picture is upright, loses its thumbnail
// and, when it opens the file, gives the turned size.
void UpdateExif(const jpeg_decompress_struct& source, picture::Turn turn) {
  const jpeg_saved_marker_ptr first = source.marker_list;
  if (first && IsExif(*first) && picture::SwapsSides(turn) && source.image_width != source.image_height)
    picture::SetExifPixelDimensions({first->data + 6, first->data_length - 6}, source.image_height, source.image_width);
  for (jpeg_saved_marker_ptr marker = source.marker_list; marker; marker = marker->next) {
    if (!IsExif(*marker)) continue;
    picture::NormaliseExif({marker->data + 6, marker->data_length - 6}, true);
    break;
  }
}

bool Refuse(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

bool RotateJpegLosslessly(const std::string& path, int angle, const FileWriter& writer, std::string* error,
                          std::string* writeCause) {
  if (angle % 360 == 0) return true;
  if (angle % 90 != 0) return Refuse(error, "only quarter turns are lossless");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Refuse(error, "cannot open " + path + ": " + std::strerror(errno));
  const FileCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Refuse(error, path + " is not a file");
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  auto job = std::make_unique<TurnJob>();
  job->input.fd = fd;
  if (!ReadHeader(job.get()))
    return Refuse(error, path + " is not a readable JPEG file: " + job->source_errors.message);
  // A header promising far more pixels than the file could describe (even
  // flat areas cost bits per block) would only claim memory.
  const std::int64_t pixels = std::int64_t{job->source.image_width} * job->source.image_height;
  if (pixels > plat::MaxSurfacePixels * 64 || pixels > (std::int64_t{1} << 24) + std::int64_t{st.st_size} * 4096)
    return Refuse(error, path + ": JPEG dimensions out of range");
  const picture::Turn turn =
      picture::Combine(picture::TurnForOrientation(OrientationOf(job->source)), picture::TurnForAngle(angle));
  if (!TurnIsPerfect(job->source, turn))
    return Refuse(error, "lossless turn refused: the picture is not a whole number of blocks");
  if (!ReadCoefficients(job.get(), turn))
    return Refuse(error, path + " is not a readable JPEG file: " + job->source_errors.message);
  UpdateExif(job->source, turn);

  if (writer) {
    std::vector<std::uint8_t> content;
    job->output.memory = &content;
    if (!WriteTurned(job.get())) return Refuse(error, std::string("lossless turn failed: ") + job->target_errors.message);
    std::string why;
    if (!writer(path, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()), &why))
      return Refuse(error, "cannot write " + path + ": " + why);
    return true;
  }
  bool coding_failed = false;
  const plat::AtomicWriteResult result = plat::StreamFileAtomically(path, [&](int out) {
    job->output.fd = out;
    if (WriteTurned(job.get())) return 0;
    if (job->output.error) return job->output.error;
    coding_failed = true;
    return EIO;
  });
  if (coding_failed) return Refuse(error, std::string("lossless turn failed: ") + job->target_errors.message);
  if (!result) {
    std::fprintf(stderr, "picture: %s\n", result.what.c_str());
    if (writeCause) *writeCause = plat::WriteFailureCause(result.error);
    return Refuse(error, "cannot write " + path + ": " + result.what);
  }
  return true;
}

}  // namespace imagefx
