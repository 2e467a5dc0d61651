/*
 * Serves the core object's services on demand. FallbackQueryInterface matches the requested
 * interface ID to a service, and QueryService creates that service on the first request and caches
 * it in a member slot. Every later request is answered from the same instance. Audio, drives, key
 * input and image acquisition each have their own slot and factory. Every other known interface
 * goes through the engine table, whose instances are cached by class ID, and an interface no
 * branch serves gets E_NOINTERFACE.
 */
#include "outside/coreobject/core_object.h"

#include "interfaces/authoring.h"
#include "interfaces/dvgrab.h"
#include "interfaces/engines.h"
#include "interfaces/radiodeck.h"
#include "outside/coreobject/drive_enumerator.h"
#include "outside/coreobject/memory_audio.h"
#include "outside/coreobject/mixhost_audio.h"
#include "outside/coreobject/services.h"
#include "outside/imageacquire/image_acquire_module.h"
#include "platform/com/runtime.h"

using plat::HRESULT;

// Maps each engine interface ID to the class that implements it; both image-effect interfaces name
// the same class, so they end up sharing one cached instance.
const std::vector<EngineClass>& EngineClasses() {
  static const std::vector<EngineClass> kEngines = {
      {IID_IDiscRunner, CLSID_DiscRunner},
      {IID_IWMPlayer, CLSID_WMPlayer},
      {IID_IImageFx, CLSID_ImageFx},
      {IID_IImageFxProps, CLSID_ImageFx},
      {IID_ISlideDraw, CLSID_SlideDraw},
      {IID_ICdToWma, CLSID_CdToWma},
      {IID_ICdToMp3, CLSID_CdToMp3},
      {IID_IGrabber, CLSID_Grabber},
      {IID_IRadioCore, CLSID_RadioCore},
      {IID_IAuthoringEngine, CLSID_AuthoringEngine},
      {IID_IDvGrab, CLSID_DvGrab},
  };
  return kEngines;
}

// Nothing is created here; each service waits for its first request.
HRESULT CCoreObject::FinalConstruct() { return plat::S_OK; }

HRESULT CCoreObject::QueryService(plat::ComPtr<plat::IUnknown>& slot,
                                  const std::function<HRESULT(plat::IUnknown**)>& make, const plat::IID& iid,
                                  void** out) {
  // An empty slot means no earlier request succeeded: a failing factory leaves it empty and
  // returns its error, so the next request tries again.
  if (!slot) {
    plat::IUnknown* created = nullptr;
    const HRESULT hr = make(&created);
    if (plat::FAILED(hr)) return hr;
    slot.Attach(created);
  }
  // The cached object is asked for the exact interface requested, so one instance can answer
  // several IDs.
  return slot->QueryInterface(iid, out);
}

HRESULT CCoreObject::FallbackQueryInterface(const plat::IID& iid, void** out) {
  // Turns a type tag into a factory that makes that class with no extra arguments, e.g.
  // make(std::type_identity<CDriveEnumerator>{}).
  auto make = [](auto tag) {
    using T = typename decltype(tag)::type;
    return [](plat::IUnknown** created) {
      return plat::CreateComObject<T>(nullptr, plat::IID_IUnknown, reinterpret_cast<void**>(created));
    };
  };
  if (iid == IID_ICoreAudio) {
    // The mixer component when it is there, else an in-memory device.
    auto makeAudio = [](plat::IUnknown** created) {
      plat::ComPtr<IMixHost> mixer;
      // The mixer pointer is moved into the wrapper; if the mixer cannot be created, the in-memory
      // device is made instead and the request still succeeds.
      if (plat::SUCCEEDED(plat::CoCreateInstance(CLSID_MixHost, nullptr, plat::CLSCTX_INPROC_SERVER, IID_IMixHost,
                                           reinterpret_cast<void**>(&mixer)))) {
        return plat::CreateComObject<CMixHostAudio>(nullptr, plat::IID_IUnknown, reinterpret_cast<void**>(created),
                                                    std::move(mixer));
      }
      return plat::CreateComObject<CMemoryAudio>(nullptr, plat::IID_IUnknown, reinterpret_cast<void**>(created));
    };
    return QueryService(audio_, makeAudio, iid, out);
  }
  if (iid == IID_IDriveEnumerator) return QueryService(drives_, make(std::type_identity<CDriveEnumerator>{}), iid, out);
  if (iid == IID_IKeyInputSource) {
    auto makeKeys = [](plat::IUnknown** created) {
      return plat::CreateComObject<CKeyInput>(nullptr, plat::IID_IUnknown, reinterpret_cast<void**>(created),
                                              std::string("/dev/input"));
    };
    return QueryService(keys_, makeKeys, iid, out);
  }
  // Both image interfaces share the images_ slot, so both are answered by the one cached object.
  if (iid == IID_IImageAcquire || iid == IID_IImageAcquireSession) {
    auto makeImages = [this](plat::IUnknown** created) {
      // A camera or scanner that comes or goes reaches the Photo module as
      // the drive enumerator's media notice.
      plat::ComPtr<IDriveEnumerator> drives;
      // Goes through the drives_ slot, so the notice reaches the same enumerator other callers
      // get, and the captured pointer keeps it alive while the callback lives; the static_cast
      // below relies on drives_ only ever being filled with a CDriveEnumerator.
      FallbackQueryInterface(IID_IDriveEnumerator, reinterpret_cast<void**>(&drives));
      std::function<void()> notify = [drives] {
        if (!drives) return;
        if (IPhotoNotifySink* sink = static_cast<CDriveEnumerator*>(drives.Get())->PhotoSink()) sink->OnMediaNotice(0);
      };
      // Cameras and scanners bring their own libraries: they are loaded here,
      // at the first request, not with the program.
      return CreateImageAcquireFromModule(std::move(notify), created);
    };
    return QueryService(images_, makeImages, iid, out);
  }
  for (const auto& engine : engineClasses_) {
    if (iid != engine.iid) continue;
    // Keyed by class ID rather than interface, so two IDs of one class share an instance.
    auto& slot = engines_[engine.clsid];
    if (!slot) {
      plat::IUnknown* created = nullptr;
      const HRESULT hr = plat::CoCreateInstance(engine.clsid, nullptr, plat::CLSCTX_INPROC_SERVER, plat::IID_IUnknown,
                                                reinterpret_cast<void**>(&created));
      if (plat::FAILED(hr)) return hr;
      slot.Attach(created);
    }
    return slot->QueryInterface(iid, out);
  }
  return plat::E_NOINTERFACE;
}
