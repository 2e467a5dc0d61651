// Why an engine's last write failed, for the caller to show beside its own
// failure text. Engines that write files the user asked for (the rippers,
// the picture component, the radio tuner component and the radio engine
// over it) answer this interface on the same object as their own; a caller
// that gets E_NOINTERFACE shows its text without a cause. Slots 0-2 are
// IUnknown.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/core/types.h"

inline constexpr plat::IID IID_ILastFailure = plat::MakeGuid("{8B150720-96A3-4330-A085-3EA8D2F01342}");

struct ILastFailure : plat::IUnknown {
  // Copies the cause of the last failed write ("no space left on the disk",
  // "permission denied", "the disk is read-only" or the system's text) into
  // `text`, cut to `size` bytes with its terminating zero. S_OK with a
  // cause; S_FALSE and an empty text when the last work did not fail;
  // E_POINTER without a buffer.
  virtual plat::HRESULT GetLastFailure(char* text, std::int32_t size) = 0;  // 3

 protected:
  ~ILastFailure() = default;
};
PLAT_BIND_IID(ILastFailure, IID_ILastFailure);

// The engine's side of GetLastFailure: `cause` into the caller's buffer.
inline plat::HRESULT CopyLastFailure(std::string_view cause, char* text, std::int32_t size) {
  if (!text || size <= 0) return plat::E_POINTER;
  const std::size_t length = std::min(cause.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(text, cause.data(), length);
  text[length] = '\0';
  return cause.empty() ? plat::S_FALSE : plat::S_OK;
}

// ILastFailure as a part of an object that keeps a single IUnknown base:
// its IUnknown is the owner's, its cause what `cause` returns. The owner
// hands it out from its FallbackQueryInterface with AnswerLastFailure.
template <class Owner>
class LastFailurePart final : public ILastFailure {
 public:
  using CauseFn = std::string (Owner::*)() const;
  LastFailurePart(Owner& owner, CauseFn cause) : owner_(owner), cause_(cause) {}
  plat::HRESULT QueryInterface(plat::REFIID iid, void** out) override { return owner_.QueryInterface(iid, out); }
  plat::ULONG AddRef() override { return owner_.AddRef(); }
  plat::ULONG Release() override { return owner_.Release(); }
  plat::HRESULT GetLastFailure(char* text, std::int32_t size) override {
    return CopyLastFailure((owner_.*cause_)(), text, size);
  }
  // The part when `iid` asks for it (one reference added), else E_NOINTERFACE.
  plat::HRESULT Answer(plat::REFIID iid, void** out) {
    if (!out) return plat::E_POINTER;
    *out = nullptr;
    if (iid != IID_ILastFailure) return plat::E_NOINTERFACE;
    *out = static_cast<ILastFailure*>(this);
    AddRef();
    return plat::S_OK;
  }

 private:
  Owner& owner_;
  CauseFn cause_;
};

// The caller's side: the cause of the object's last failed write, empty when
// it has none or does not tell.
template <class Interface>
std::string LastFailureOf(const plat::ComPtr<Interface>& object) {
  const plat::ComPtr<ILastFailure> status = object.template As<ILastFailure>();
  if (!status) return {};
  char text[512] = {};
  if (status->GetLastFailure(text, sizeof text) != plat::S_OK) return {};
  return text;
}

// A failure text with its cause appended when there is one: "Incomplete:
// no space left on the disk".
inline std::string WithFailureCause(std::string text, const std::string& cause) {
  if (!cause.empty()) text.append(": ").append(cause);
  return text;
}
