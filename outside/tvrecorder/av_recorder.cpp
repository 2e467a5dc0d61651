/*
 * Turns an encoder block into encode settings and creates recorders from a separately loaded
 * library. SettingsFromBlock needs no library. CreateAvRecorder loads the library once per
 * process, on its first call, and then gives every later caller the same functions or the same
 * error.
 */
#include "outside/tvrecorder/av_recorder.h"

#include <algorithm>
#include <cstring>

#include "outside/tvrecorder/av_recorder_module.h"
#include "platform/sys/program_module.h"

namespace tvrec {

EncodeSettings SettingsFromBlock(const EncoderBlock& block, const SourceFormat& source) {
  EncodeSettings s;
  s.avi = block.format == 0;
  // A width from 1 to 1920 is rounded up to even, so 719 becomes 720. Zero, negative or larger
  // widths take the source width. Height works the same way, with a limit of 1088.
  s.width = block.width > 0 && block.width <= 1920 ? (block.width + 1) & ~1 : source.width;
  s.height = block.height > 0 && block.height <= 1088 ? (block.height + 1) & ~1 : source.height;
  s.fpsNum = source.fpsNum;
  s.fpsDen = source.fpsDen;
  s.videoBitRate = std::clamp(block.videoBitRate, 100000, 15000000);
  // The block gives kilobits: 500 is clamped to 384 and stored as 384000 bits per second.
  s.audioBitRate = std::clamp(block.audioBitRate, 64, 384) * 1000;
  // The GOP comes from the length of the character field, not from parsing it, capped at 18. An
  // empty field gives 15.
  const int gop = static_cast<int>(strnlen(block.gop, sizeof block.gop));
  s.gopLength = gop > 0 ? std::min(gop, 18) : 15;
  return s;
}

std::unique_ptr<AvRecorder> CreateAvRecorder(std::string* error) {
  // Loaded once per process; thread-safe. A missing library is said once,
  // and each recording that cannot start then fails on its own.
  using AvRecorderLibrary = plat::ProgramFunctions<CreateAvRecorderFn>;
  static const AvRecorderLibrary library = plat::LoadProgramFunctionSet<CreateAvRecorderFn>(
      kAvRecorderModule, {kCreateAvRecorderEntry}, "recordings are unavailable", plat::MissingModule::kReported);
  const CreateAvRecorderFn create = std::get<0>(library.functions);
  // The load failed: each call hands back the stored load error.
  if (!create) {
    if (error) *error = library.error;
    return nullptr;
  }
  std::unique_ptr<AvRecorder> recorder;
  create(&recorder);
  return recorder;
}

}  // namespace tvrec
