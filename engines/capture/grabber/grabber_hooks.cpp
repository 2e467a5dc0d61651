/*
 * Supplies the real implementations behind GrabberHooks and the list of installed video
 * compressors. Machine fills each hook with a lambda: the recorder and profile store are created
 * in-process through CoCreateInstance, free space comes from GetDiskFreeSpaceExA, and sleeps block
 * the calling thread. Locale, compressor and processor questions go to their helpers. libavcodec
 * is mapped on the first compressor listing and kept for the rest of the process.
 */
#include "engines/capture/grabber/grabber_hooks.h"

#include <chrono>
#include <thread>

#include "platform/com/runtime.h"
#include "platform/sys/drive_table.h"
#include "platform/sys/system_library.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace grabber {
namespace {

struct AvcodecLibrary {
  decltype(&::avcodec_find_encoder) avcodec_find_encoder;
};

// Opened with the first question: the engine's start does not map libavcodec.
const AvcodecLibrary* LoadAvcodecLibrary() {
  // A function-local static, so the library is loaded once, on first use, and C++ makes that first
  // initialisation thread-safe.
  static const plat::LoadedSystemLibrary<AvcodecLibrary> avcodec = [] {
    AvcodecLibrary t{};
    return plat::LoadSystemLibrary(MARIVEL_AVCODEC_SONAME, t, {MARIVEL_SYSTEM_ENTRY(t, avcodec_find_encoder)});
  }();
  return avcodec.Get(nullptr);
}

}  // namespace

std::vector<VideoCompressor> InstalledVideoCompressors() {
  std::vector<VideoCompressor> out;
  // Without libavcodec there is no encoder to list.
  const AvcodecLibrary* avcodec = LoadAvcodecLibrary();
  // avcodec is null when the library could not be loaded; the MPEG-4 encoder is the only one
  // looked for.
  if (avcodec && avcodec->avcodec_find_encoder(AV_CODEC_ID_MPEG4))
    out.push_back(VideoCompressor{kMpeg4CompressorName, {}});
  return out;
}

GrabberHooks GrabberHooks::Machine() {
  GrabberHooks hooks;
  hooks.createRecorder = [](ISysRecorder** out) {
    return plat::CoCreateInstance(CLSID_SysRecorder, nullptr, plat::CLSCTX_INPROC_SERVER, IID_ISysRecorder,
                                  reinterpret_cast<void**>(out));
  };
  hooks.createProfileStore = [](IProfileStore** out) {
    return plat::CoCreateInstance(CLSID_ProfileStore, nullptr, plat::CLSCTX_INPROC_SERVER, IID_IProfileStore,
                                  reinterpret_cast<void**>(out));
  };
  hooks.freeMB = [](const std::string& folder) -> long long {
    plat::ULONGLONG available = 0;
    if (!plat::GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr)) return 0;
    // Bytes to megabytes by a 20-bit shift: 5368709120 bytes give 5120; a failed call gives 0.
    return static_cast<long long>(available >> 20);
  };
  hooks.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  hooks.localeCountry = [] { return UserLocaleCountry(); };
  hooks.monthAbbreviation = [](int month) { return UserMonthAbbreviation(month); };
  hooks.videoCompressors = [] { return InstalledVideoCompressors(); };
  hooks.probe = [] { return MachineProbe(); };
  return hooks;
}

}  // namespace grabber
