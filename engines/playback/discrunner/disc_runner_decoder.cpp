// Frame capture to a bitmap file, and the operations that pass straight to
// the library's decoder and video window (colour, audio output, options),
// with the slots that are reserved or not implemented.
#include "engines/playback/discrunner/disc_runner.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <new>
#include <vector>

#include "engines/playback/discrunner/frame_capture.h"
#include "platform/com/hresult.h"

using plat::E_FAIL;
using plat::E_NOTIMPL;
using plat::E_POINTER;
using plat::HRESULT;
using plat::S_OK;
using plat::FAILED;
using plat::SUCCEEDED;

// Gets the frame as a packed 24-bit DIB in one of two ways. When the info and decoder are present
// and the video attributes give a nonzero width and height, the decoder grabs a frame of that
// size. Otherwise the source's frame property is read. Only after a frame is in hand is the path
// checked, so a null path with a frame available returns E_POINTER instead of writing a file.
HRESULT CDiscRunner::CaptureFrame(const char* bmpPath) {
  if (!api()) return E_FAIL;
  std::vector<std::uint8_t> dib;
  try {
    tovelax::VideoAttributes attributes{};
    auto* i = info();
    auto* d = decoder();
    if (i && d && SUCCEEDED(i->GetVideoAttributes(&attributes)) && attributes.width && attributes.height) {
      // Rows of a 24-bit DIB are padded to four bytes: stride × height.
      dib.resize(discrunner::PackedDib24Size(attributes.width, attributes.height));
      if (FAILED(d->GrabFrame(static_cast<std::int32_t>(attributes.width), static_cast<std::int32_t>(attributes.height),
                              dib.data(), dib.size(), tovelax::kFrameDib24)))
        return E_FAIL;
    } else {
      std::uint32_t size = 0;
      // The first read passes a null buffer only to learn the size; a failed query or a size of 0
      // ends with E_FAIL before anything is allocated.
      if (FAILED(source()->GetProperty(tovelax::kPropFrameDib, nullptr, &size)) || size == 0) return E_FAIL;
      // A std::bad_alloc from this resize, or from the one in the grab branch, is caught below and
      // returns E_FAIL.
      dib.resize(size);
      if (FAILED(source()->GetProperty(tovelax::kPropFrameDib, dib.data(), &size))) return E_FAIL;
      // The second read may report fewer bytes than the first did; the buffer is cut to that count
      // but never grown past what was allocated.
      dib.resize(std::min<std::size_t>(size, dib.size()));
    }
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  if (!bmpPath) return E_POINTER;
  const std::vector<std::uint8_t> file = discrunner::BmpFromPackedDib(dib);
  // An empty result means the DIB could not be wrapped as a bitmap file, so nothing is written.
  if (file.empty()) return E_FAIL;
  std::ofstream out(bmpPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  // The stream's state after close covers a failed open, a short write and a failed close alike; a
  // stream that never opened skips the write and tests false here.
  return out ? S_OK : E_FAIL;
}

// Grabs a whole frame just to probe: E_POINTER is reached only after a frame was obtained, so this
// gives 1 when a capture would work and 0 otherwise, plain numbers, not HRESULT codes.
HRESULT CDiscRunner::CanCaptureFrame() { return CaptureFrame(nullptr) == E_POINTER ? 1 : 0; }

// A missing decoder gives E_FAIL; otherwise the decoder's own result is returned.
HRESULT CDiscRunner::DvdOp13() {
  auto* d = decoder();
  return d ? d->ResetDecoder() : E_FAIL;
}

HRESULT CDiscRunner::DvdOp55(int a, int b) {
  auto* d = decoder();
  return d ? d->SetAudioOutput(a, b) : E_FAIL;
}

// The speaker set-ups the output can serve: 8 two speakers and 0x20000
// headphones with stereo output, 0x10 four and 0x20 six speakers with
// multichannel output. S/PDIF (4) is never reported: the library decodes
// every stream itself and has no pass-through to a digital output.
HRESULT CDiscRunner::GetAudioOutputCaps(std::uint32_t* caps) {
  auto* d = decoder();
  if (!d) return E_FAIL;
  if (!caps) return E_POINTER;
  std::uint32_t output = 0;
  // A failing query is passed back as is and leaves *caps untouched.
  const HRESULT hr = d->GetAudioOutputCaps(&output);
  if (FAILED(hr)) return hr;
  *caps = 0;
  if (output & 1) *caps |= 8 | 0x20000;
  if (output & 2) *caps |= 0x10 | 0x20;
  return S_OK;
}

HRESULT CDiscRunner::DvdOp60(int value) {
  auto* d = decoder();
  return d ? d->SetDynamicRange(value) : E_FAIL;
}

HRESULT CDiscRunner::DvdOp63(int brightness, int contrast, int hue, int saturation, int gamma) {
  auto* d = decoder();
  if (!d) return E_FAIL;
  // Stored before the decoder is called and even if it rejects them, so slot 69 always reapplies
  // the latest values the client gave.
  colour_ = tovelax::ColorControls{brightness, contrast, hue, saturation, gamma};
  // Sent through Enhanced, so a lift switched on by slot 69 stays on when the controls change.
  return d->SetColorControls(Enhanced(colour_), 31);
}

// The colour enhancement: (1, 0) switches it on, (1, 1) and (0, x) off.
// On, the picture's saturation and contrast are lifted over the controls
// of slot 63.
HRESULT CDiscRunner::DvdOp69(plat::BOOL on, int value) {
  auto* d = decoder();
  if (!d) return E_FAIL;
  // Only a nonzero on together with value 0 turns it on; any other pair turns it off, and either
  // way the stored controls are sent again.
  enhance_ = on && value == 0;
  return d->SetColorControls(Enhanced(colour_), 31);
}

// Returns the controls unchanged when off. When on, saturation is scaled by 5/4 and contrast by
// 11/10 with integer division, each capped at 20000. For example, saturation 10000 becomes 12500,
// contrast 10000 becomes 11000, and saturation 18000 becomes 22500 and is capped to 20000.
tovelax::ColorControls CDiscRunner::Enhanced(const tovelax::ColorControls& controls) const {
  if (!enhance_) return controls;
  tovelax::ColorControls lifted = controls;
  lifted.saturation = std::min(controls.saturation * 5 / 4, 20000);
  lifted.contrast = std::min(controls.contrast * 11 / 10, 20000);
  return lifted;
}

HRESULT CDiscRunner::SetVideoRect(plat::BOOL on) {
  auto* d = decoder();
  if (!d) return E_FAIL;
  // Off sends a zero size with flag 0.
  if (!on) return d->SetOutputSize(0, 0, 0);
  const plat::RECT client = ParentClientRect();
  // On sends the parent's client size, or the screen size when there is no parent, with flag 1.
  return d->SetOutputSize(client.right - client.left, client.bottom - client.top, 1);
}

// Each slot listed below becomes a one-value setter whose slot number is the option id, with the
// two extra arguments fixed at 0.
#define DISCRUNNER_OPTION(slot)                                      \
  HRESULT CDiscRunner::DvdOp##slot(int value) {                      \
    auto* d = decoder();                                             \
    return d ? d->SetOption(slot, value, 0, 0) : E_FAIL;             \
  }
DISCRUNNER_OPTION(72)
DISCRUNNER_OPTION(73)
DISCRUNNER_OPTION(74)
DISCRUNNER_OPTION(76)
DISCRUNNER_OPTION(77)
DISCRUNNER_OPTION(78)
DISCRUNNER_OPTION(79)
DISCRUNNER_OPTION(80)
DISCRUNNER_OPTION(81)
#undef DISCRUNNER_OPTION

HRESULT CDiscRunner::DvdOp71(int a, int b) {
  auto* d = decoder();
  // Same numbering as the macro slots, with a second value passed on.
  return d ? d->SetOption(71, a, b, 0) : E_FAIL;
}

HRESULT CDiscRunner::DvdOp75(int a, int b, int c) {
  auto* d = decoder();
  return d ? d->SetOption(75, a, b, c) : E_FAIL;
}

HRESULT CDiscRunner::DvdOp91(int) {
  auto* d = decoder();
  // The argument is ignored; option 91 is always sent with zeros.
  return d ? d->SetOption(91, 0, 0, 0) : E_FAIL;
}

HRESULT CDiscRunner::DvdOp87(int* value) {
  auto* v = video();
  if (!v) return E_FAIL;
  if (!value) return E_POINTER;
  *value = 0;
  std::int32_t visible = 0;
  const HRESULT hr = v->GetVisible(&visible);
  if (SUCCEEDED(hr)) *value = visible;
  return hr;
}

HRESULT CDiscRunner::DvdOp88(int* value) {
  auto* v = video();
  if (!v) return E_FAIL;
  std::int32_t position[4] = {};
  const HRESULT hr = v->GetWindowPosition(position);
  // Takes the third of the four returned values, or 0 on failure; a null value is allowed and only
  // the result is returned.
  if (value) *value = SUCCEEDED(hr) ? position[2] : 0;
  return hr;
}

HRESULT CDiscRunner::DvdOp95(int) {
  auto* i = info();
  // Slots 95 to 101 report a missing component as E_NOTIMPL rather than E_FAIL; here the domain
  // read is discarded and only the call's result comes back.
  if (!i) return E_NOTIMPL;
  std::int32_t domain = 0;
  return i->GetDomain(&domain);
}

HRESULT CDiscRunner::DvdOp96(int a, int) {
  auto* v = video();
  // Only the first argument is used, as the colour value.
  return v ? v->SetBorderColor(static_cast<std::uint32_t>(a)) : E_NOTIMPL;
}

HRESULT CDiscRunner::DvdOp97(int value) {
  auto* v = video();
  return v ? v->SetWindowForeground(value) : E_NOTIMPL;
}

HRESULT CDiscRunner::DvdOp98(int value) {
  auto* v = video();
  return v ? v->SetFullScreenMode(value) : E_NOTIMPL;
}

HRESULT CDiscRunner::DvdOp101(int value) {
  auto* n = nav();
  return n ? n->SetPreferredLanguage(static_cast<std::uint32_t>(value)) : E_NOTIMPL;
}

HRESULT CDiscRunner::SetNotifyTarget(IDvdEventSink* sink) {
  // A null sink is refused and the sink already set stays in place.
  if (!sink) return E_FAIL;
  sink_ = sink;
  return S_OK;
}

HRESULT CDiscRunner::SetVideoMode(int value, int aspectMode) {
  // Only stored: aspectMode_ takes effect the next time the picture is placed or fitted, and
  // nothing is sent to the library now.
  notifyValue_ = value;
  aspectMode_ = aspectMode;
  return S_OK;
}

// Slot 9 always fails and slot 54 always succeeds without doing anything; the NotImplemented slots
// below all return E_NOTIMPL and ignore their arguments.
HRESULT CDiscRunner::Reserved9(int, int, int, int) { return E_FAIL; }
HRESULT CDiscRunner::Reserved54() { return S_OK; }
HRESULT CDiscRunner::NotImplemented16(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented17(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented18(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented19(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented20(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented21(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented42(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented43(int, int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented46(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented47(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented56(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented57(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented59(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented61(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented62(int) { return E_NOTIMPL; }
HRESULT CDiscRunner::NotImplemented68(int) { return E_NOTIMPL; }
