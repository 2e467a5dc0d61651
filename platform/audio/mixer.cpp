// The mixer functions over the backend in use: a table of open handles, line
// and control lookups in the topology read at open, the channel and list
// rules of control values, and the delivery of change notices.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/audio/mixer_backend.h"
#include "platform/core/copy_locked.h"
#include "platform/win/message.h"

namespace plat {

// Chosen in default_backend.cpp.
std::shared_ptr<MixerBackend> MakeDefaultMixerBackend();

namespace {

// A message and its line or control ID, queued by the device's change handler until DeliverFor
// hands it on.
struct PendingNotice {
  UINT msg = 0;
  DWORD id = 0;
};

// Shared, so DeliverFor and in-flight calls keep the entry alive after mixerClose removes it from
// the table.
struct OpenMixer {
  std::shared_ptr<MixerBackend> backend;  // keeps the backend alive while open
  std::unique_ptr<MixerDevice> device;
  // When this is empty, mixerOpen watches no fds, and DeliverFor drops the notices it drains.
  MixerNoticeCallback notify;
  std::vector<PendingNotice> pending;
  // One ID per watched poll fd, as returned by the watch hook; mixerClose passes each to unwatch.
  std::vector<std::uint64_t> watches;
};

// Adapts WatchFd's (fd, events) callback to the argument-free callback that MixerFdWatchHooks
// uses.
MixerFdWatchHooks LoopWatchHooks() {
  return {[](int fd, short events, std::function<void()> on_ready) {
            return WatchFd(fd, events, [ready = std::move(on_ready)](int, short) { ready(); });
          },
          [](std::uint64_t id) { UnwatchFd(id); }};
}

// The mutex guards every other field.
struct MixerState {
  std::mutex mutex;
  std::map<HMIXER, std::shared_ptr<OpenMixer>> handles;
  // Handles are counter values cast to HMIXER, starting at 1 so that a null handle is never valid;
  // they are never reused.
  std::uintptr_t next_handle = 1;
  std::shared_ptr<MixerBackend> backend;
  MixerFdWatchHooks hooks = LoopWatchHooks();
};

MixerState& State() {
  static MixerState state;
  return state;
}

// Creates the default backend on first use unless SetMixerBackend has already set one. The
// shared_ptr lets callers keep the backend even if it is replaced meanwhile.
std::shared_ptr<MixerBackend> CurrentBackend() {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.backend) state.backend = MakeDefaultMixerBackend();
  return state.backend;
}

// Looks the handle up under the state mutex through FindLocked; callers treat an empty result as
// an unknown or closed handle.
std::shared_ptr<OpenMixer> Find(HMIXER mixer) {
  MixerState& state = State();
  return FindLocked(state.mutex, state.handles, mixer);
}

// The control with `id` and the channel count of its line.
struct ControlRef {
  const MIXERCONTROLA* control = nullptr;
  DWORD channels = 1;
};

// Walks destinations and then their sources in topology order. The channel count is the owning
// line's, raised to 1 for a line with none. An empty ref means the control was not found.
ControlRef FindControl(const MixerTopology& topology, DWORD id) {
  auto search = [id](const MixerLineModel& line) -> ControlRef {
    for (const MIXERCONTROLA& c : line.controls) {
      if (c.dwControlID == id) return {&c, std::max<DWORD>(line.line.cChannels, 1)};
    }
    return {};
  };
  for (const MixerDestinationModel& dest : topology.destinations) {
    if (ControlRef r = search(dest.line); r.control) return r;
    for (const MixerLineModel& src : dest.sources) {
      if (ControlRef r = search(src); r.control) return r;
    }
  }
  return {};
}

const MixerLineModel* FindLine(const MixerTopology& topology, DWORD lineId) {
  for (const MixerDestinationModel& dest : topology.destinations) {
    if (dest.line.line.dwLineID == lineId) return &dest.line;
    for (const MixerLineModel& src : dest.sources) {
      if (src.line.dwLineID == lineId) return &src;
    }
  }
  return nullptr;
}

bool IsList(const MIXERCONTROLA& control) {
  return (control.dwControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_LIST;
}

// Turns the events the device has gathered into notices. A receiver may close
// the handle (or any other) while it runs.
void DeliverFor(HMIXER mixer) {
  // The shared_ptr keeps the entry alive even if a receiver closes the handle during delivery.
  std::shared_ptr<OpenMixer> open = Find(mixer);
  if (!open) return;
  // Runs the change handler installed by mixerOpen, which appends to open->pending.
  open->device->HandleEvents();
  std::vector<PendingNotice> due;
  // Swapping out the list means notices queued while callbacks run wait for the next delivery.
  due.swap(open->pending);
  for (const PendingNotice& notice : due) {
    // Once a receiver has closed the handle, its remaining notices are dropped.
    if (!Find(mixer)) return;
    if (open->notify) open->notify(notice.msg, mixer, notice.id);
  }
}

}  // namespace

// Rederives destination and source indices, line IDs, flags and counts from vector positions, so
// it must run after every structural change. For example, source 1 of destination 0 gets
// dwDestination 0, dwSource 1 and line ID MixerSourceLineId(0, 1).
void NumberMixerLines(MixerTopology* topology) {
  topology->caps.cDestinations = static_cast<DWORD>(topology->destinations.size());
  for (DWORD d = 0; d < topology->destinations.size(); ++d) {
    MixerDestinationModel& dest = topology->destinations[d];
    MIXERLINEA& line = dest.line.line;
    line.dwDestination = d;
    line.dwSource = 0;
    line.dwLineID = MixerDestinationLineId(d);
    line.fdwLine = MIXERLINE_LINEF_ACTIVE;
    line.cConnections = static_cast<DWORD>(dest.sources.size());
    line.cControls = static_cast<DWORD>(dest.line.controls.size());
    for (DWORD s = 0; s < dest.sources.size(); ++s) {
      MIXERLINEA& src = dest.sources[s].line;
      src.dwDestination = d;
      src.dwSource = s;
      src.dwLineID = MixerSourceLineId(d, s);
      src.fdwLine = MIXERLINE_LINEF_ACTIVE | MIXERLINE_LINEF_SOURCE;
      src.cConnections = 0;
      src.cControls = static_cast<DWORD>(dest.sources[s].controls.size());
    }
  }
}

// The reference stays valid while the state holds the backend, which lasts until SetMixerBackend
// replaces it.
MixerBackend& GetMixerBackend() { return *CurrentBackend(); }

// Open handles keep their old backend through OpenMixer::backend, and only later opens use the new
// one. Setting null makes the next call build the default again.
void SetMixerBackend(std::shared_ptr<MixerBackend> backend) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  state.backend = std::move(backend);
}

// Hooks without a watch function fall back to the loop hooks. mixerOpen and mixerClose copy the
// hooks current at their own call.
void SetMixerFdWatchHooks(MixerFdWatchHooks hooks) {
  MixerState& state = State();
  std::lock_guard lock(state.mutex);
  state.hooks = hooks.watch ? std::move(hooks) : LoopWatchHooks();
}

UINT mixerGetNumDevs() { return CurrentBackend()->DeviceCount(); }

// Checks run in order: null pointer, no devices (MMSYSERR_NODRIVER), then index out of range.
MMRESULT mixerGetDevCapsA(UINT device, MIXERCAPSA* caps) {
  if (!caps) return MMSYSERR_INVALPARAM;
  std::shared_ptr<MixerBackend> backend = CurrentBackend();
  const UINT count = backend->DeviceCount();
  if (count == 0) return MMSYSERR_NODRIVER;
  if (device >= count) return MMSYSERR_BADDEVICEID;
  return backend->GetCaps(device, caps);
}

// *mixer is nulled first so that every failure leaves a null handle behind.
MMRESULT mixerOpen(HMIXER* mixer, UINT device, MixerNoticeCallback notify) {
  if (!mixer) return MMSYSERR_INVALPARAM;
  *mixer = nullptr;
  std::shared_ptr<MixerBackend> backend = CurrentBackend();
  const UINT count = backend->DeviceCount();
  if (count == 0) return MMSYSERR_NODRIVER;
  if (device >= count) return MMSYSERR_BADDEVICEID;

  auto open = std::make_shared<OpenMixer>();
  if (MMRESULT err = backend->Open(device, &open->device); err != MMSYSERR_NOERROR) return err;
  if (!open->device) return MMSYSERR_ERROR;
  open->backend = backend;
  open->notify = std::move(notify);
  OpenMixer* raw = open.get();
  // A raw pointer avoids a reference cycle, since the device held by OpenMixer owns this handler.
  open->device->SetChangeHandler([raw](UINT msg, DWORD id) { raw->pending.push_back({msg, id}); });

  MixerState& state = State();
  HMIXER handle = nullptr;
  MixerFdWatchHooks hooks;
  {
    std::lock_guard lock(state.mutex);
    handle = reinterpret_cast<HMIXER>(state.next_handle++);
    state.handles.emplace(handle, open);
    hooks = state.hooks;
  }
  // Watches start only after the handle is in the table, so a ready fd's DeliverFor can find it.
  // DeliverFor looks the handle up again, so a closed handle is ignored.
  if (open->notify && hooks.watch) {
    for (const MixerPollFd& pfd : open->device->PollFds()) {
      open->watches.push_back(hooks.watch(pfd.fd, pfd.events, [handle] { DeliverFor(handle); }));
    }
  }
  *mixer = handle;
  return MMSYSERR_NOERROR;
}

// The entry leaves the table under the lock, and its fds are unwatched after unlocking. The device
// is destroyed once the last shared_ptr, here or in a running DeliverFor, goes away.
MMRESULT mixerClose(HMIXER mixer) {
  std::shared_ptr<OpenMixer> open;
  MixerFdWatchHooks hooks;
  {
    MixerState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.handles.find(mixer);
    if (it == state.handles.end()) return MMSYSERR_INVALHANDLE;
    open = std::move(it->second);
    state.handles.erase(it);
    hooks = state.hooks;
  }
  if (hooks.unwatch) {
    for (std::uint64_t id : open->watches) hooks.unwatch(id);
  }
  return MMSYSERR_NOERROR;
}

// The flag picks the key: dwDestination, dwDestination plus dwSource, or dwLineID. The lookup
// reads the snapshot taken at open, so later Add calls do not show.
MMRESULT mixerGetLineInfoA(HMIXER mixer, MIXERLINEA* line, DWORD flags) {
  std::shared_ptr<OpenMixer> open = Find(mixer);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (!line) return MMSYSERR_INVALPARAM;
  const MixerTopology& topology = open->device->Topology();
  const MixerLineModel* found = nullptr;
  switch (flags) {
    case MIXER_GETLINEINFOF_DESTINATION:
      if (line->dwDestination >= topology.destinations.size()) return MIXERR_INVALLINE;
      found = &topology.destinations[line->dwDestination].line;
      break;
    case MIXER_GETLINEINFOF_SOURCE: {
      if (line->dwDestination >= topology.destinations.size()) return MIXERR_INVALLINE;
      const MixerDestinationModel& dest = topology.destinations[line->dwDestination];
      if (line->dwSource >= dest.sources.size()) return MIXERR_INVALLINE;
      found = &dest.sources[line->dwSource];
      break;
    }
    case MIXER_GETLINEINFOF_LINEID:
      found = FindLine(topology, line->dwLineID);
      if (!found) return MIXERR_INVALLINE;
      break;
    default:
      return MMSYSERR_INVALFLAG;
  }
  *line = found->line;
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControlsA(HMIXER mixer, DWORD lineId, std::vector<MIXERCONTROLA>* controls) {
  std::shared_ptr<OpenMixer> open = Find(mixer);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (!controls) return MMSYSERR_INVALPARAM;
  const MixerLineModel* line = FindLine(open->device->Topology(), lineId);
  if (!line) return MIXERR_INVALLINE;
  *controls = line->controls;
  return MMSYSERR_NOERROR;
}

// LISTTEXT needs a list control and pads or cuts its texts to cMultipleItems. VALUE returns one
// value per item for a list, and otherwise 1 or the line's channel count. On a 2-channel line
// holding {40,60}, cChannels 1 gives {40} and cChannels 2 gives {40,60}. Any other count,
// including 0, gives MMSYSERR_INVALPARAM.
MMRESULT mixerGetControlDetailsA(HMIXER mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
  std::shared_ptr<OpenMixer> open = Find(mixer);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (!details) return MMSYSERR_INVALPARAM;
  const MixerTopology& topology = open->device->Topology();
  const ControlRef ref = FindControl(topology, details->dwControlID);
  if (!ref.control) return MIXERR_INVALCONTROL;
  const bool list = IsList(*ref.control);

  if (flags == MIXER_GETCONTROLDETAILSF_LISTTEXT) {
    if (!list) return MMSYSERR_INVALPARAM;
    auto it = std::find_if(topology.lists.begin(), topology.lists.end(),
                           [&](const MixerListModel& l) { return l.controlId == details->dwControlID; });
    details->listTexts = it == topology.lists.end() ? std::vector<MIXERCONTROLDETAILS_LISTTEXTA>{} : it->items;
    details->listTexts.resize(ref.control->cMultipleItems);
    details->cChannels = 1;
    details->cMultipleItems = ref.control->cMultipleItems;
    return MMSYSERR_NOERROR;
  }
  if (flags != MIXER_GETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;

  std::vector<DWORD> values;
  if (MMRESULT err = open->device->ReadControl(details->dwControlID, &values); err != MMSYSERR_NOERROR) return err;
  if (list) {
    values.resize(ref.control->cMultipleItems);
    details->cChannels = 1;
    details->cMultipleItems = ref.control->cMultipleItems;
  } else {
    if (details->cChannels != 1 && details->cChannels != ref.channels) return MMSYSERR_INVALPARAM;
    // Guarantees a first element, so front() below is valid.
    values.resize(std::max<std::size_t>(values.size(), 1));
    values.resize(details->cChannels, values.front());
    details->cMultipleItems = 0;
  }
  details->values = std::move(values);
  return MMSYSERR_NOERROR;
}

// A list control needs exactly one value per item. A plain control needs cChannels of 1 or the
// line's count, with that many values; a single value is copied to all channels, so {500} on a
// 2-channel line becomes {500,500}. An out-of-range value returns MIXERR_INVALVALUE before
// anything is written.
MMRESULT mixerSetControlDetails(HMIXER mixer, const MIXERCONTROLDETAILS* details, DWORD flags) {
  std::shared_ptr<OpenMixer> open = Find(mixer);
  if (!open) return MMSYSERR_INVALHANDLE;
  if (!details) return MMSYSERR_INVALPARAM;
  if (flags != MIXER_SETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
  const ControlRef ref = FindControl(open->device->Topology(), details->dwControlID);
  if (!ref.control) return MIXERR_INVALCONTROL;

  std::vector<DWORD> values = details->values;
  if (IsList(*ref.control)) {
    if (values.size() != ref.control->cMultipleItems) return MMSYSERR_INVALPARAM;
  } else {
    if (details->cChannels != 1 && details->cChannels != ref.channels) return MMSYSERR_INVALPARAM;
    if (values.size() != details->cChannels) return MMSYSERR_INVALPARAM;
    // One item stands for every channel.
    if (details->cChannels == 1) values.assign(ref.channels, values.front());
  }
  for (DWORD v : values) {
    if (v < ref.control->dwMinimum || v > ref.control->dwMaximum) return MIXERR_INVALVALUE;
  }
  return open->device->WriteControl(details->dwControlID, values);
}

// Handles are copied under the lock and delivered after unlocking, because receivers may open or
// close handles, which take the same mutex. Handles closed meanwhile are skipped by DeliverFor.
void mixerDeliverNotices() {
  std::vector<HMIXER> handles;
  {
    MixerState& state = State();
    std::lock_guard lock(state.mutex);
    for (const auto& [handle, open] : state.handles) handles.push_back(handle);
  }
  for (HMIXER handle : handles) DeliverFor(handle);
}

}  // namespace plat
