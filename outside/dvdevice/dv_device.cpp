/*
 * Lists FireWire camcorders and virtual camcorders backed by tape files, opens one of them, passes
 * tape transport commands to it, and routes its frames to a preview in the client's window and to
 * a capture writer. Client events go to one sink. Three mutexes split the shared state: mutex_
 * guards the device list, the names last seen, the open camcorder and its entry; writerMutex_
 * guards the writer and the kept failure text; sinkMutex_ guards the sink. Initialise must fill
 * the list before OpenDevice can find a name. Watcher callbacks and writer errors arrive on other
 * threads.
 */
#include "outside/dvdevice/dv_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "outside/dvdevice/firewire_bus.h"
#include "outside/dvdevice/virtual_deck.h"

using namespace plat;
using namespace dvdev;

// disc_ exists from construction, so FallbackQueryInterface can hand out IDvDiscCapture before
// Initialise is called.
CDvDevice::CDvDevice() : disc_(MakeComObject<CDvDiscCapture>()) {}

// The sink is cleared first, so nothing raised during teardown reaches the client. The watchers,
// whose callbacks capture this, are released before the camcorder and writer are closed.
CDvDevice::~CDvDevice() {
  SetEventSink(nullptr);
  watcher_.reset();
  busWatcher_.reset();
  CloseCamcorder();
}

// Only these two extra interfaces are answered. If disc_ is null, IDvDiscCapture falls through to
// E_NOINTERFACE with *out set to null.
HRESULT CDvDevice::FallbackQueryInterface(REFIID iid, void** out) {
  if (iid == IID_IDvDiscCapture && disc_) return disc_->QueryInterface(iid, out);
  if (iid == IID_ILastFailure) return failurePart_.Answer(iid, out);
  *out = nullptr;
  return E_NOINTERFACE;
}

// --- Events --------------------------------------------------------------------------

HRESULT CDvDevice::SetEventSink(IDvDeviceEventSink* sink) {
  std::lock_guard lock(sinkMutex_);
  sink_ = sink;
  return S_OK;
}

void CDvDevice::Fire(int code, const char* text) {
  // Held while calling, so a sink being removed is never called afterwards.
  std::lock_guard lock(sinkMutex_);
  if (sink_) sink_->OnDvEvent(code, text);
}

// --- The list ------------------------------------------------------------------------

std::vector<DeviceEntry> CDvDevice::ListDevices() const {
  std::vector<DeviceEntry> list;
  for (const FireWireUnit& unit : ListFireWireUnits()) {
    DeviceEntry e;
    e.name = unit.name;
    e.kind = unit.kind;
    e.firewirePort = unit.port;
    e.firewireNode = unit.node;
    list.push_back(std::move(e));
  }
  for (const VirtualCamcorder& cam : ReadVirtualCamcorders()) {
    DeviceEntry e;
    e.name = cam.name;
    e.kind = cam.kind;
    e.tape = cam.tape;
    list.push_back(std::move(e));
  }
  return list;
}

// The list is built before mutex_ is taken, so the lock is held only for the swap. present_ is
// reset to these names, so the next OnTapesChanged compares against this list. The tape watcher is
// created once, and only when tapes exist. The bus watcher is guarded by busWatched_, so it is
// started at most once.
HRESULT CDvDevice::Initialise() {
  std::vector<DeviceEntry> list = ListDevices();
  std::lock_guard lock(mutex_);
  devices_ = std::move(list);
  present_.clear();
  for (const auto& d : devices_) present_.push_back(d.name);
  if (!watcher_) {
    std::vector<std::string> tapes;
    for (const VirtualCamcorder& cam : ReadVirtualCamcorders(false)) tapes.push_back(cam.tape);
    if (!tapes.empty()) watcher_ = std::make_unique<TapeWatcher>(tapes, [this] { OnTapesChanged(); });
  }
  if (!busWatched_) {
    busWatched_ = true;
    busWatcher_ = BusWatcher::Start([this] { OnTapesChanged(); });
  }
  return S_OK;
}

// Only devices_ is cleared. The open camcorder, present_ and the watchers stay. A later OpenDevice
// fails with E_FAIL until Initialise runs again.
HRESULT CDvDevice::Uninitialise() {
  std::lock_guard lock(mutex_);
  devices_.clear();
  return S_OK;
}

// snprintf truncates and always terminates. With size 5 and the name "Camcorder", the buffer gets
// "Camc". An index outside the list gives E_FAIL and leaves the buffer untouched.
HRESULT CDvDevice::GetDeviceNameAt(int index, char* name, int size) {
  if (!name || size <= 0) return E_POINTER;
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(devices_.size())) return E_FAIL;
  std::snprintf(name, static_cast<std::size_t>(size), "%s", devices_[static_cast<std::size_t>(index)].name.c_str());
  return S_OK;
}

// After a tape file or a FireWire bus changed: the list is compared with the
// last one, and arrivals and removals are told.
void CDvDevice::OnTapesChanged() {
  // Only present_ is refreshed here. devices_, which OpenDevice searches, changes only in
  // Initialise.
  const std::vector<DeviceEntry> now = ListDevices();
  std::vector<std::string> names;
  for (const auto& d : now) names.push_back(d.name);
  bool openLost = false;
  bool arrived = false;
  bool removed = false;
  {
    std::lock_guard lock(mutex_);
    // If present_ is {A,B} and the new list is {B,C}, both flags are set, and the removal is told
    // before the arrival.
    for (const auto& n : present_) removed |= std::find(names.begin(), names.end(), n) == names.end();
    for (const auto& n : names) arrived |= std::find(present_.begin(), present_.end(), n) == present_.end();
    present_ = names;
    // When the open camcorder's name has gone, only a VirtualDeck is unplugged here. A FireWire
    // camcorder stays open.
    if (camcorder_ && std::find(names.begin(), names.end(), open_.name) == names.end()) {
      openLost = true;
      if (auto* deck = dynamic_cast<VirtualDeck*>(camcorder_.get())) deck->Unplug();
    }
  }
  // A capture from a camcorder that went away is finalised first, so what
  // was captured stays playable, then the removal is told.
  if (openLost && FinishWriter()) Fire(dvevent::kCaptureEnded);
  if (removed) Fire(dvevent::kDeviceRemoved);
  if (arrived) Fire(dvevent::kDeviceArrived);
}

// --- Opening -------------------------------------------------------------------------

void CDvDevice::CloseCamcorder() {
  FinishWriter();
  std::unique_ptr<Camcorder> old;
  {
    std::lock_guard lock(mutex_);
    old = std::move(camcorder_);
    open_ = DeviceEntry{};
  }
  old.reset();  // joins the device's thread; no frames come after this
  // preview_ is dropped only after the device's thread is joined, so OnFrame cannot reach a freed
  // preview.
  preview_.reset();
}

// Any open camcorder is closed first, even when the new name is unknown. A null name just closes
// and returns S_OK.
HRESULT CDvDevice::OpenDevice(const char* name) {
  CloseCamcorder();
  if (!name) return S_OK;
  DeviceEntry entry;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const DeviceEntry& d) { return d.name == name; });
    if (it == devices_.end()) return E_FAIL;
    // The entry is copied, so the slow open below runs without mutex_.
    entry = *it;
  }
  std::unique_ptr<Camcorder> cam;
  if (!entry.tape.empty()) {
    auto tape = ProbeTape(entry.tape, entry.kind);
    if (!tape) return E_FAIL;
    cam = std::make_unique<VirtualDeck>(entry.tape, std::move(*tape));
  } else {
    cam = OpenFireWireCamcorder(entry.firewirePort, entry.firewireNode, entry.kind);
    if (!cam) return E_FAIL;
  }
  // The preview and both sinks are set before camcorder_ is published under the lock.
  preview_ = std::make_unique<Preview>(window_, entry.kind);
  cam->SetFrameSink([this](const std::uint8_t* data, std::size_t size, bool still) { OnFrame(data, size, still); });
  cam->SetTapeEndSink([this] { Fire(dvevent::kTransportStopped); });
  std::lock_guard lock(mutex_);
  camcorder_ = std::move(cam);
  open_ = entry;
  return S_OK;
}

// Still frames go only to the preview, never into a capture. writerMutex_ is held during Push, so
// EndWriter cannot take the writer out mid-push.
void CDvDevice::OnFrame(const std::uint8_t* data, std::size_t size, bool still) {
  if (!still) {
    std::lock_guard lock(writerMutex_);
    if (writer_) writer_->Push(data, size);
  }
  if (preview_) preview_->Offer(data, size);
}

// --- Transport -----------------------------------------------------------------------

HRESULT CDvDevice::Transport(TransportCommand command) {
  {
    std::lock_guard lock(mutex_);
    if (!camcorder_ || !camcorder_->Command(command)) return E_FAIL;
  }
  // A capture holds no frames while the tape does not play: it is told so,
  // and its time stands still until the tape plays again.
  bool capturing = false;
  {
    std::lock_guard lock(writerMutex_);
    capturing = writer_ != nullptr;
  }
  // Every accepted command other than kPlay counts as a pause, fast forward and rewind included. A
  // rejected command returns E_FAIL and raises no event.
  if (capturing) Fire(command == TransportCommand::kPlay ? dvevent::kCaptureResumed : dvevent::kCapturePaused);
  return S_OK;
}

HRESULT CDvDevice::Play() { return Transport(TransportCommand::kPlay); }
HRESULT CDvDevice::Pause() { return Transport(TransportCommand::kPause); }
HRESULT CDvDevice::Stop() { return Transport(TransportCommand::kStop); }
HRESULT CDvDevice::FastForward() { return Transport(TransportCommand::kFastForward); }
HRESULT CDvDevice::Rewind() { return Transport(TransportCommand::kRewind); }
HRESULT CDvDevice::ForwardScan() { return Transport(TransportCommand::kForwardScan); }
HRESULT CDvDevice::ReverseScan() { return Transport(TransportCommand::kReverseScan); }

// A null ready also gives E_POINTER, through ReadCamcorder. detail is written before ready.
HRESULT CDvDevice::GetDeviceStatus(int* ready, int* detail) {
  if (!detail) return E_POINTER;
  return ReadCamcorder(ready, [&](const dvdev::Camcorder& camcorder) {
    *detail = camcorder.TransportCode();
    return camcorder.Ready() ? 1 : 0;
  });
}

HRESULT CDvDevice::GetDeviceKind(int* kind) {
  return ReadCamcorder(kind, [](const dvdev::Camcorder& camcorder) { return camcorder.Kind(); });
}

HRESULT CDvDevice::GetTimecode(std::uint8_t timecode[4]) {
  std::lock_guard lock(mutex_);
  if (!camcorder_ || !timecode) return E_FAIL;
  // Each timecode field is narrowed to one byte.
  const Timecode tc = camcorder_->CurrentTimecode();
  timecode[0] = static_cast<std::uint8_t>(tc.hours);
  timecode[1] = static_cast<std::uint8_t>(tc.minutes);
  timecode[2] = static_cast<std::uint8_t>(tc.seconds);
  timecode[3] = static_cast<std::uint8_t>(tc.frames);
  return S_OK;
}

HRESULT CDvDevice::GetTransportCode(int* code) {
  return ReadCamcorder(code, [](const dvdev::Camcorder& camcorder) { return camcorder.TransportCode(); });
}

HRESULT CDvDevice::GetFrameRate(float* rate) {
  return ReadCamcorder(rate, [](const dvdev::Camcorder& camcorder) {
    // Any rate within 0.01 of 25 reports 25, and every other rate reports 29.97. For example,
    // 24.995 gives 25 and 30.0 gives 29.97.
    return std::fabs(camcorder.FrameRate() - 25.0) < 0.01 ? 25.0f : 29.97f;
  });
}

HRESULT CDvDevice::GetDeviceName(char* name, int size) {
  if (!name || size <= 0) return E_POINTER;
  std::lock_guard lock(mutex_);
  // The name is written even when nothing is open; open_ is then empty, so the buffer gets an
  // empty string and the call returns E_FAIL.
  std::snprintf(name, static_cast<std::size_t>(size), "%s", open_.name.c_str());
  return camcorder_ ? S_OK : E_FAIL;
}

// --- Settings ------------------------------------------------------------------------

HRESULT CDvDevice::SetCaptureFormat(int value) {
  captureFormat_ = value;
  return S_OK;
}

HRESULT CDvDevice::SetVideoWindow(HWND window, const RECT* rect) {
  window_.SetOwner(window);
  // The RECT is turned into position and size: {10,20,330,260} places the window at 10,20 with
  // size 320x240. A null window hides it.
  if (rect) window_.Place(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  window_.Show(window != nullptr);
  return S_OK;
}

HRESULT CDvDevice::SetEncoderBlock(const EncoderBlock* block) {
  if (!block) return E_POINTER;
  // The block is copied and read at the next StartCapture.
  block_ = *block;
  return S_OK;
}

HRESULT CDvDevice::SetOutputMode(int mode) {
  outputMode_ = mode;
  return S_OK;
}

HRESULT CDvDevice::SetCaptureFile(const char* path) {
  if (!path) return E_POINTER;
  captureFile_ = path;
  return S_OK;
}

// --- Capture -------------------------------------------------------------------------

HRESULT CDvDevice::StartCapture() {
  int kind = 0;
  {
    std::lock_guard lock(mutex_);
    if (!camcorder_) return E_FAIL;
    kind = camcorder_->Kind();
  }
  // A running writer is finished without an event before the new one starts.
  FinishWriter();
  // Type-1 AVI is written as type 2: both carry the same DV frames, and
  // every AVI reader here takes type 2.
  WriterSettings settings = SettingsFromBlock(block_, kind, outputMode_ == dvoutput::kRawDv);
  // A path in the encoder block wins; captureFile_ is only the fallback.
  if (settings.path.empty()) settings.path = captureFile_;
  // Runs on the writer's side when writing fails. This is why EndWriter later skips the end event
  // for a writer that had already failed.
  settings.onError = [this] { Fire(dvevent::kCaptureEnded); };
  {
    std::lock_guard lock(writerMutex_);
    lastFailure_.clear();
  }
  auto writer = CaptureWriter::Start(settings);
  if (!writer) return E_FAIL;
  {
    std::lock_guard lock(writerMutex_);
    writer_ = std::move(writer);
  }
  Fire(dvevent::kCaptureStarted);
  // kCaptureStarted comes first, then the path actually used.
  Fire(dvevent::kCaptureFile, settings.path.c_str());
  return S_OK;
}

// A live writer's cause wins when it is not empty. Otherwise the cause kept from the last finished
// writer is returned.
std::string CDvDevice::CaptureFailure() const {
  std::lock_guard lock(writerMutex_);
  if (writer_) {
    if (std::string cause = writer_->failureCause(); !cause.empty()) return cause;
  }
  return lastFailure_;
}

// The writer is taken out under writerMutex_ and finished outside it, so frames arriving meanwhile
// find no writer and are not blocked by Finish. failed() is read before Finish: a failure inside
// Finish makes finished false but leaves failedBefore clear.
std::optional<CDvDevice::WriterEnd> CDvDevice::EndWriter() {
  std::unique_ptr<CaptureWriter> writer;
  {
    std::lock_guard lock(writerMutex_);
    writer = std::move(writer_);
  }
  if (!writer) return std::nullopt;
  WriterEnd end;
  end.failedBefore = writer->failed();
  end.finished = writer->Finish();
  lastDropped_ = writer->dropped();
  KeepFailure(*writer);
  return end;
}

bool CDvDevice::FinishWriter() {
  const auto end = EndWriter();
  // A writer that failed has told its end already.
  return end && !end->failedBefore;
}

// Without a writer this returns E_FAIL with no event. The end event is skipped for a writer that
// had failed, because its onError already raised kCaptureEnded.
HRESULT CDvDevice::StopCapture() {
  const auto end = EndWriter();
  if (!end) return E_FAIL;
  if (!end->failedBefore) Fire(dvevent::kCaptureEnded);
  return end->finished ? S_OK : E_FAIL;
}

HRESULT CDvDevice::FinishStreamCapture() { return StopCapture(); }

void CDvDevice::KeepFailure(const CaptureWriter& writer) {
  // The cause is read before the lock; the writer has already left writer_, so only lastFailure_
  // needs guarding.
  std::string cause = writer.failureCause();
  std::lock_guard lock(writerMutex_);
  lastFailure_ = std::move(cause);
}

// Gives the number of frames the preview has decoded, or 0 when nothing is open.
int CDvDevice::previews() const { return preview_ ? preview_->decoded() : 0; }

long CDvDevice::dropped_frames() const {
  std::lock_guard lock(writerMutex_);
  // While capturing, the live writer's count is returned; afterwards, the count kept by EndWriter.
  return writer_ ? writer_->dropped() : lastDropped_;
}
