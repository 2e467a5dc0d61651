/*
 * Simulates a tuner. The tuned frequency, mute state and RDS state sit behind one mutex, and every
 * change works out the strongest station again and pushes its tone and the matching volumes to
 * every audio source made so far. Signal falls linearly with distance inside a width that depends
 * on the modulation. RDS blocks come from an encoder rebuilt on each retune, paced by a
 * steady-clock schedule, and the condition variable wakes readers blocked in NextRdsBlock when the
 * tuning changes. SharedVirtualRadio keeps one instance per process and replaces it when the
 * registry declaration changes.
 */
#include "platform/media/radio/virtual_radio.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/registry/registry.h"
// GStreamer after the platform headers: GLib defines TRUE and FALSE.
#include "platform/media/gstreamer.h"

namespace plat::radio {
namespace {

// A station's reach on either side: at this distance or beyond, VirtualSignal gives 0.
constexpr std::int64_t kFmWidthHz = 100'000;
constexpr std::int64_t kAmWidthHz = 5'000;
// RDS is sent only while the signal is at least this per cent of 65535.
constexpr int kRdsPercent = 70;
// At full signal the tone gets 0.6 and the noise 0; at no signal the tone gets 0 and the noise
// 0.3.
constexpr double kToneVolume = 0.6;
constexpr double kNoiseVolume = 0.3;
// 10 ms buffers: a retune is heard within a buffer or two.
constexpr int kSamplesPerBuffer = 480;

// Everything below 30 MHz counts as AM, which splits the AM band (at most 1.71 MHz) from FM (at
// least 76 MHz).
Modulation ModulationOf(std::int64_t hz) { return hz < 30'000'000 ? Modulation::kAm : Modulation::kFm; }

}  // namespace

std::vector<RadioBand> VirtualRadioBands(bool am) {
  // FM always comes first, so the constructor tunes to 76 MHz.
  std::vector<RadioBand> bands{{Modulation::kFm, 76'000'000, 108'000'000}};
  if (am) bands.push_back({Modulation::kAm, 522'000, 1'710'000});
  return bands;
}

// Linear falloff in 64-bit arithmetic. For example, FM 25 kHz off gives 65535 * 75000 / 100000 =
// 49151; exactly 100 kHz off gives 0. The sign of the distance does not matter.
int VirtualSignal(std::int64_t distanceHz, Modulation modulation) {
  const std::int64_t width = modulation == Modulation::kFm ? kFmWidthHz : kAmWidthHz;
  const std::int64_t d = std::llabs(distanceHz);
  if (d >= width) return 0;
  return static_cast<int>(65535 * (width - d) / width);
}

// The tone and noise sources made so far, held weakly: a source that its
// pipeline dropped is simply skipped.
struct VirtualRadio::Sources {
  struct Pair {
    GWeakRef tone;
    GWeakRef noise;
  };
  std::vector<std::unique_ptr<Pair>> pairs;

  ~Sources() {
    for (auto& p : pairs) {
      g_weak_ref_clear(&p->tone);
      g_weak_ref_clear(&p->noise);
    }
  }
  void Add(GstElement* tone, GstElement* noise) {
    auto p = std::make_unique<Pair>();
    g_weak_ref_init(&p->tone, tone);
    g_weak_ref_init(&p->noise, noise);
    pairs.push_back(std::move(p));
  }
  // A pair is erased only when both of its elements are gone. A pair with one live element still
  // has that element updated. Each reference that g_weak_ref_get returns is released after the
  // properties are set.
  void Apply(double hz, double toneVolume, double noiseVolume) {
    for (auto it = pairs.begin(); it != pairs.end();) {
      auto* tone = static_cast<GstElement*>(g_weak_ref_get(&(*it)->tone));
      auto* noise = static_cast<GstElement*>(g_weak_ref_get(&(*it)->noise));
      if (!tone && !noise) {
        g_weak_ref_clear(&(*it)->tone);
        g_weak_ref_clear(&(*it)->noise);
        it = pairs.erase(it);
        continue;
      }
      if (tone) {
        g_object_set(tone, "freq", hz, "volume", toneVolume, nullptr);
        gst_object_unref(tone);
      }
      if (noise) {
        g_object_set(noise, "volume", noiseVolume, nullptr);
        gst_object_unref(noise);
      }
      ++it;
    }
  }
};

VirtualRadio::VirtualRadio(VirtualRadioConfig config)
    : config_(std::move(config)), bands_(VirtualRadioBands(config_.am)), sources_(std::make_unique<Sources>()) {
  frequencyHz_ = bands_.front().lowHz;
  RestartRdsLocked();
}

VirtualRadio::~VirtualRadio() = default;

// Band edges are inclusive. A rejected frequency leaves every piece of state untouched. A retune
// restarts RDS, updates the sources and wakes any waiting reader so it follows the new schedule.
bool VirtualRadio::SetFrequency(std::int64_t hz) {
  const bool inside = std::any_of(bands_.begin(), bands_.end(),
                                  [hz](const RadioBand& b) { return hz >= b.lowHz && hz <= b.highHz; });
  if (!inside) return false;
  std::lock_guard lock(mutex_);
  frequencyHz_ = hz;
  RestartRdsLocked();
  ApplyLocked();
  retuned_.notify_all();
  return true;
}

std::int64_t VirtualRadio::Frequency() const {
  std::lock_guard lock(mutex_);
  return frequencyHz_;
}

// Only stations of the tuned modulation count. Because the comparison is strictly greater, a tie
// goes to the station listed first, and a station with signal 0 is never chosen.
std::optional<VirtualRadioStation> VirtualRadio::StationLocked() const {
  const Modulation tunedModulation = ModulationOf(frequencyHz_);
  std::optional<VirtualRadioStation> best;
  int bestSignal = 0;
  for (const VirtualRadioStation& s : config_.stations) {
    if (ModulationOf(s.frequencyHz) != tunedModulation) continue;
    const int signal = VirtualSignal(s.frequencyHz - frequencyHz_, tunedModulation);
    if (signal > bestSignal) {
      bestSignal = signal;
      best = s;
    }
  }
  return best;
}

std::optional<VirtualRadioStation> VirtualRadio::Station() const {
  std::lock_guard lock(mutex_);
  return StationLocked();
}

int VirtualRadio::SignalLocked() const {
  const auto station = StationLocked();
  return station ? VirtualSignal(station->frequencyHz - frequencyHz_, ModulationOf(frequencyHz_)) : 0;
}

int VirtualRadio::Signal() const {
  std::lock_guard lock(mutex_);
  return SignalLocked();
}

bool VirtualRadio::Stereo() const {
  std::lock_guard lock(mutex_);
  return ModulationOf(frequencyHz_) == Modulation::kFm && SignalLevel(SignalLocked()) >= 3;
}

bool VirtualRadio::SetMute(bool mute) {
  std::lock_guard lock(mutex_);
  muted_ = mute;
  ApplyLocked();
  return true;
}

bool VirtualRadio::Muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

void VirtualRadio::ApplyLocked() {
  const auto station = StationLocked();
  // The signal is scaled to 0..1. Mute zeroes both volumes but the tone frequency still follows
  // the station. With no station, the signal is 0, so only noise sounds and the tone sits at 440
  // Hz.
  const double signal = SignalLocked() / 65535.0;
  const double hz = station ? station->toneHz : 440.0;
  sources_->Apply(hz, muted_ ? 0.0 : kToneVolume * signal, muted_ ? 0.0 : kNoiseVolume * (1.0 - signal));
}

// Blocks that were not yet delivered are dropped. An encoder exists only for a station with a
// non-empty name, and its PI keeps the low 16 bits. The first group is due at once.
void VirtualRadio::RestartRdsLocked() {
  ++generation_;
  pending_.clear();
  encoder_.reset();
  const auto station = StationLocked();
  if (station && !station->name.empty()) {
    encoder_.emplace(RdsStation{static_cast<std::uint16_t>(station->pi), station->name, station->radioText,
                                station->programType});
  }
  nextGroup_ = std::chrono::steady_clock::now();
}

std::optional<RdsBlock> VirtualRadio::NextRdsBlock(int timeoutMs) {
  // A negative timeout counts as 0, which makes the call a single poll.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / kRdsGroupsPerSecond));
  std::unique_lock lock(mutex_);
  for (;;) {
    // Blocks from a group already queued are handed out before any new group is made.
    if (!pending_.empty()) {
      const RdsBlock block = pending_.front();
      pending_.pop_front();
      return block;
    }
    const auto now = std::chrono::steady_clock::now();
    // Integer form of the 70 % test: 45875 passes (4587500 >= 4587450) and 45874 fails.
    const bool sending = encoder_ && SignalLocked() * 100LL >= 65535LL * kRdsPercent;
    if (sending && now >= nextGroup_) {
      const auto group = encoder_->NextGroup(CurrentRdsTime());
      pending_.assign(group.begin(), group.end());
      // A reader that fell behind does not get a burst of stale groups.
      nextGroup_ = std::max(nextGroup_ + period, now);
      continue;
    }
    if (now >= deadline) return std::nullopt;
    const auto wake = sending ? std::min(nextGroup_, deadline) : deadline;
    // Wakes on the next group's time, the deadline or a retune, and may wake spuriously; the loop
    // checks everything again each time.
    retuned_.wait_until(lock, wake);
  }
}

// Two live test sources, a tone and pink noise, each pass through an S16LE 48 kHz stereo
// capsfilter into a mixer, and a ghost pad on the bin exposes the result. Returns null when
// GStreamer cannot start or any element is missing.
GstElement* VirtualRadio::MakeAudioSource() {
  if (!plat::media::InitializeGStreamer()) return nullptr;
  GstElement* bin = gst_bin_new(nullptr);
  GstElement* tone = gst_element_factory_make("audiotestsrc", nullptr);
  GstElement* noise = gst_element_factory_make("audiotestsrc", nullptr);
  GstElement* toneCaps = gst_element_factory_make("capsfilter", nullptr);
  GstElement* noiseCaps = gst_element_factory_make("capsfilter", nullptr);
  GstElement* mixer = gst_element_factory_make("audiomixer", nullptr);
  GstElement* outCaps = gst_element_factory_make("capsfilter", nullptr);
  if (!plat::media::AllElementsMade({bin, tone, noise, toneCaps, noiseCaps, mixer, outCaps})) return nullptr;
  GstCaps* caps = gst_caps_from_string("audio/x-raw,format=S16LE,rate=48000,channels=2,layout=interleaved");
  for (GstElement* filter : {toneCaps, noiseCaps, outCaps}) g_object_set(filter, "caps", caps, nullptr);
  gst_caps_unref(caps);
  g_object_set(tone, "is-live", TRUE, "samplesperbuffer", kSamplesPerBuffer, nullptr);
  g_object_set(noise, "is-live", TRUE, "samplesperbuffer", kSamplesPerBuffer, nullptr);
  gst_util_set_object_arg(G_OBJECT(noise), "wave", "pink-noise");
  gst_bin_add_many(GST_BIN(bin), tone, noise, toneCaps, noiseCaps, mixer, outCaps, nullptr);
  gst_element_link_many(tone, toneCaps, mixer, nullptr);
  gst_element_link_many(noise, noiseCaps, mixer, nullptr);
  gst_element_link(mixer, outCaps);
  plat::media::AddGhostPad(bin, outCaps, "src");
  std::lock_guard lock(mutex_);
  // The new pair is registered and set under the lock, so it starts at the current tuning and mute
  // state.
  sources_->Add(tone, noise);
  ApplyLocked();
  return bin;
}

std::shared_ptr<VirtualRadio> SharedVirtualRadio() {
  // Held for the process: the radio stays tuned between users, as a real
  // one does. A changed declaration makes a new one.
  static std::mutex mutex;
  static std::shared_ptr<VirtualRadio> current;
  auto config = ReadVirtualRadioConfig();
  std::lock_guard lock(mutex);
  if (!config) {
    current.reset();
    return nullptr;
  }
  // Configurations are compared by value. A replaced radio lives on for as long as earlier callers
  // hold it.
  if (!current || !(current->config() == *config)) current = std::make_shared<VirtualRadio>(std::move(*config));
  return current;
}

}  // namespace plat::radio
