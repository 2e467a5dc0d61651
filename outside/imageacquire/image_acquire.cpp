/*
 * Keeps the list of image devices (virtual ones, cameras, scanners) and the selected device, and
 * runs one acquisition at a time on a worker thread. The calls go in order: Initialize or
 * RefreshDevices, SelectDevice, Connect and GetItems, SetEventSink, then StartAcquire. The worker
 * downloads camera pictures or saves one scan as PNG, reports each file and its progress to the
 * sink, and sets the done event. stop_ and running_ are shared with the worker. The destructor
 * sets stop_ and joins.
 */
#include "outside/imageacquire/image_acquire.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "outside/imageacquire/camera_reader.h"
#include "outside/imageacquire/scanner_reader.h"
#include "platform/sys/event.h"
#include "platform/sys/handles.h"

using plat::E_FAIL;
using plat::HRESULT;
using plat::S_OK;

namespace {

namespace fs = std::filesystem;

template <std::size_t N>
void CopyText(char (&out)[N], const std::string& text) {
  // Truncates to fit and always ends with a NUL. With N = 4, "camera" becomes "cam".
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

fs::path HomeFolder(const char* variable, const char* fallback) {
  // The variable counts only when it holds an absolute path. Otherwise fallback goes under $HOME,
  // or under /tmp when HOME is unset or empty.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / fallback;
}

// The first "<stem><n>.<ext>" (n empty, then 1, 2, ...) that did not exist;
// created here so no other writer can take it.
std::string ClaimName(const fs::path& folder, const std::string& stem, const std::string& ext) {
  for (int n = 0; n < 10000; ++n) {
    // Tries "IMG_1.jpg", then "IMG_1 (1).jpg", "IMG_1 (2).jpg" and so on. O_EXCL makes the open
    // fail when the file exists. Any error other than EEXIST, or 10000 names all taken, gives an
    // empty string.
    const fs::path candidate = folder / (stem + (n ? " (" + std::to_string(n) + ")" : "") + ext);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return candidate.string();
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

CImageAcquire::CImageAcquire(std::function<void()> onDevicesChanged)
    : onDevicesChanged_(std::move(onDevicesChanged)) {}

CImageAcquire::~CImageAcquire() {
  stop_ = true;
  JoinWorker();
}

void CImageAcquire::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

HRESULT CImageAcquire::Initialize() {
  // The watcher is made once, and only when a callback was given. Later calls just refresh the
  // list.
  if (!watcher_ && onDevicesChanged_) {
    watcher_ = std::make_unique<imageacquire::DeviceWatcher>(onDevicesChanged_);
    watcher_->Start();  // without udev, devices are found when the list is refreshed
  }
  return RefreshDevices(0);
}

HRESULT CImageAcquire::RefreshDevices(std::int32_t) {
  // The selection is carried over by device name, since indices change when the list is rebuilt.
  // If the device has gone, nothing is selected. With duplicate names, the last one wins.
  const std::string remembered =
      selected_ >= 0 && selected_ < static_cast<int>(devices_.size()) ? devices_[selected_].name : std::string();
  devices_ = imageacquire::ReadVirtualImageDevices();
  for (auto& camera : imageacquire::DetectCameras()) devices_.push_back(std::move(camera));
  for (auto& scanner : imageacquire::DetectScanners()) devices_.push_back(std::move(scanner));
  selected_ = -1;
  for (std::size_t i = 0; i < devices_.size(); ++i)
    if (!remembered.empty() && devices_[i].name == remembered) selected_ = static_cast<int>(i);
  return S_OK;
}

HRESULT CImageAcquire::ListDevices(AcquireDeviceList* devices, bool (*wanted)(std::int32_t type)) const {
  if (!devices) return plat::E_POINTER;
  for (const auto& d : devices_) {
    if (!wanted(d.type)) continue;
    AcquireDeviceRecord r;
    CopyText(r.name, d.name);
    CopyText(r.identifier, d.identifier);
    r.type = d.type;
    // Indices continue from the list's current size. A list that already holds 2 entries gives the
    // next one index 2.
    r.index = static_cast<std::int32_t>(devices->size());
    devices->push_back(r);
  }
  return S_OK;
}

HRESULT CImageAcquire::GetScanners(AcquireDeviceList* devices) {
  return ListDevices(devices, [](std::int32_t type) { return type == kAcquireScanner; });
}

HRESULT CImageAcquire::GetCameras(AcquireDeviceList* devices) {
  // Folder cameras are listed along with real cameras.
  return ListDevices(devices, [](std::int32_t type) { return type == kAcquireCamera || type == kAcquireFolderCamera; });
}

HRESULT CImageAcquire::SelectDevice(const char* name) {
  if (!name) return plat::E_POINTER;
  const auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.name == name; });
  if (it == devices_.end()) return E_FAIL;
  selected_ = static_cast<int>(it - devices_.begin());
  // Items of the previously connected device no longer apply. An unknown name returns E_FAIL and
  // keeps the old selection and items.
  items_.clear();
  return S_OK;
}

HRESULT CImageAcquire::Connect() {
  if (selected_ < 0 || selected_ >= static_cast<int>(devices_.size())) return E_FAIL;
  const auto& device = devices_[selected_];
  items_.clear();
  // A scanner gets one placeholder item. Any other type is treated as a camera and opened to list
  // its pictures. If that fails, items_ is left empty.
  if (device.type == kAcquireScanner) {
    AcquireItemRecord scan;
    CopyText(scan.source, "scan");
    scan.type = device.type;
    items_.push_back(scan);
    return S_OK;
  }
  imageacquire::CameraReader camera;
  if (!camera.Open(device.model, device.identifier, nullptr)) return E_FAIL;
  for (const auto& file : camera.ListPictures()) {
    AcquireItemRecord item;
    CopyText(item.source, file);
    item.type = device.type;
    item.index = static_cast<std::int32_t>(items_.size());
    items_.push_back(item);
  }
  return S_OK;
}

HRESULT CImageAcquire::GetItems(AcquireItemList* items) {
  if (!items) return plat::E_POINTER;
  items->insert(items->end(), items_.begin(), items_.end());
  return S_OK;
}

HRESULT CImageAcquire::SetEventSink(IImageAcquireEventSink* sink) {
  sink_ = sink;
  return S_OK;
}

HRESULT CImageAcquire::StartAcquire(plat::HANDLE* done) {
  if (!done) return plat::E_POINTER;
  *done = nullptr;
  if (running_) return E_FAIL;
  // Reaps a worker that has already finished. running_ has refused a live one above.
  JoinWorker();
  if (!sink_ || selected_ < 0 || selected_ >= static_cast<int>(devices_.size())) return E_FAIL;
  AcquireItemList items;
  // The sink's chosen items are used when it returns some. Otherwise every item from Connect is
  // used.
  if (!sink_->GetItems(&items) || items.empty()) items = items_;
  plat::HANDLE event = plat::CreateEvent(nullptr, 1, 0, nullptr);
  if (!event) return E_FAIL;
  // One folder per process and session, for example "4242-2" for the second acquisition of process
  // 4242.
  const fs::path folder = HomeFolder("XDG_CACHE_HOME", ".cache") / "marivel" / "acquire" /
                          (std::to_string(::getpid()) + "-" + std::to_string(++sessions_));
  stop_ = false;
  running_ = true;
  // The device and items are copied into the thread, so a refresh or reconnect during the run does
  // not affect it.
  worker_ = std::thread(&CImageAcquire::Work, this, devices_[selected_], std::move(items), event, folder.string());
  *done = event;
  return S_OK;
}

bool CImageAcquire::Stopping() { return stop_ || (sink_ && sink_->ShouldStop()); }

void CImageAcquire::Work(imageacquire::ImageDevice device, AcquireItemList items, plat::HANDLE done,
                         std::string folder) {
  if (device.type == kAcquireScanner) {
    // A scan uses only the first item.
    if (!items.empty() && !Stopping()) AcquireScan(device, items.front());
  } else {
    AcquireFromCamera(device, items, folder);
  }
  // running_ clears before the sink and event are told, so a caller reacting to the event can
  // start again. That StartAcquire call joins this thread.
  running_ = false;
  if (sink_) sink_->OnFinished();
  plat::SetEvent(done);
}

void CImageAcquire::AcquireFromCamera(const imageacquire::ImageDevice& device, const AcquireItemList& items,
                                      const std::string& folder) {
  imageacquire::CameraReader camera;
  // The camera is opened again on this thread. If it will not open, Work still finishes and
  // signals.
  if (!camera.Open(device.model, device.identifier, nullptr)) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::size_t total = items.size();
  for (std::size_t i = 0; i < total; ++i) {
    if (Stopping()) return;
    const std::string source = items[i].source;
    const fs::path name = fs::path(source).filename();
    const fs::path target_folder = items[i].folder[0] ? fs::path(items[i].folder) : fs::path(folder);
    // Each item goes to its own folder when one is given, otherwise to the session folder. Folder
    // errors are ignored here and surface as an empty claim, which skips the file.
    const std::string target = ClaimName(target_folder, name.stem().string(), name.extension().string());
    if (target.empty()) continue;
    // The claim keeps another writer off the name. The empty file is removed so the download can
    // create it.
    fs::remove(target, ec);  // claimed: the download creates it anew
    if (camera.Download(source, target)) {
      // Pictures in the temporary folder are the caller's to delete.
      sink_->OnImage(target.c_str(), items[i].folder[0] ? 0 : 1);
    }
    // Progress counts failed and skipped items too. Three items report 33, 66 and 100.
    sink_->OnProgress(static_cast<std::int32_t>((i + 1) * 100 / total));
  }
}

void CImageAcquire::AcquireScan(const imageacquire::ImageDevice& device, const AcquireItemRecord& item) {
  const fs::path folder = item.folder[0] ? fs::path(item.folder) : HomeFolder("XDG_PICTURES_DIR", "Pictures");
  std::error_code ec;
  fs::create_directories(folder, ec);
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Named by local time to the second. Two scans in the same second get " (1)" from ClaimName.
  std::strftime(stamp, sizeof(stamp), "Scan %Y-%m-%d %H%M%S", &local);
  const std::string target = ClaimName(folder, stamp, ".png");
  if (target.empty()) return;
  fs::remove(target, ec);
  imageacquire::ScanCallbacks callbacks;
  // The scan polls Stopping between lines, and its progress goes straight to the sink.
  callbacks.shouldStop = [this] { return Stopping(); };
  callbacks.progress = [this](int percent) { sink_->OnProgress(percent); };
  if (imageacquire::ScanToPng(device.identifier, target, callbacks, nullptr)) sink_->OnImage(target.c_str(), 0);
}
