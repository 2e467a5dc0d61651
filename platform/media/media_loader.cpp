/*
 * Loads the media library's start entry once, on first use, and forwards to it, so start-up parts
 * can start GStreamer without linking it.
 */
#include "platform/media/media_module.h"
#include "platform/sys/program_module.h"

namespace plat::media {
namespace {

using MediaLibrary = ProgramFunctions<StartGStreamerFn>;

const MediaLibrary& Library() {
  // Said once: every media part then reports its own failure.
  static const MediaLibrary library = LoadProgramFunctionSet<StartGStreamerFn>(
      kMediaModule, {kStartGStreamerEntry}, "media are unavailable", MissingModule::kReported);
  return library;
}

}  // namespace

std::jthread LoadAndStartGStreamerInBackground(std::function<void()> done) {
  // Null when the library or its entry could not be loaded.
  const StartGStreamerFn start = std::get<0>(Library().functions);
  std::jthread started;
  if (start) {
    // The entry fills `started` through the pointer; when it is not called, `started` stays an
    // empty thread.
    start(std::move(done), &started);
  } else if (done) {
    done();
  }
  return started;
}

}  // namespace plat::media
