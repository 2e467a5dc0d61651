// The recorder's teletext, its codec settings and the operations it has
// no use for.
#include "outside/tvrecorder/sys_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "outside/tvrecorder/picture_convert.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/jpeg_codec.h"
#include "platform/media/tv/v4l2_tuner.h"
#include "platform/media/tv/virtual_tuner.h"
#include "platform/registry/registry.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/clock.h"

using namespace plat;
using plat::tv::ChannelFrequencyKHz;
using plat::tv::ChannelNumbers;
using plat::tv::PictureControl;

// --- Teletext ---------------------------------------------------------------------------

// The colour the video shows through the teletext window with (magenta).
HRESULT CSysRecorder::GetTeletextKeyColour(COLORREF* colour) {
  if (!colour) return E_FAIL;
  *colour = 0x00FF00FF;
  return S_OK;
}

HRESULT CSysRecorder::IsTeletextAvailable() { return m_teletext->Has(100) ? S_OK : E_FAIL; }

HRESULT CSysRecorder::GetTeletextPage(int* page) {
  if (!page) return E_FAIL;
  std::lock_guard lock(m_mutex);
  *page = m_nTeletextPage;
  return S_OK;
}

HRESULT CSysRecorder::SetTeletextPage(int page) {
  if (page < 100 || page > 899) return E_FAIL;
  {
    std::lock_guard lock(m_mutex);
    m_nTeletextPage = page;
    m_nTeletextSubPage = -1;
  }
  m_teletextWindow.Refresh();
  return S_OK;
}

HRESULT CSysRecorder::PrevTeletextPage() {
  std::lock_guard lock(m_mutex);
  m_nTeletextPage = m_nTeletextPage <= 100 ? 899 : m_nTeletextPage - 1;
  m_nTeletextSubPage = -1;
  m_teletextWindow.Refresh();
  return S_OK;
}

HRESULT CSysRecorder::NextTeletextPage() {
  std::lock_guard lock(m_mutex);
  m_nTeletextPage = m_nTeletextPage >= 899 ? 100 : m_nTeletextPage + 1;
  m_nTeletextSubPage = -1;
  m_teletextWindow.Refresh();
  return S_OK;
}

// The sub-pages received of the shown page, in order, wrapping round. From
// the newest (the page just chosen), Next shows the first and Prev the last.
HRESULT CSysRecorder::StepTeletextSubPage(int step) {
  int page = 100;
  GetTeletextPage(&page);
  const std::vector<int> subs = m_teletext->SubPages(page);
  if (subs.size() < 2) return E_FAIL;
  {
    std::lock_guard lock(m_mutex);
    const auto at = std::find(subs.begin(), subs.end(), m_nTeletextSubPage);
    const int count = static_cast<int>(subs.size());
    const int from = at == subs.end() ? (step > 0 ? count - 1 : 0) : static_cast<int>(at - subs.begin());
    m_nTeletextSubPage = subs[static_cast<std::size_t>(((from + step) % count + count) % count)];
  }
  m_teletextWindow.Refresh();
  return S_OK;
}

HRESULT CSysRecorder::PrevTeletextSubPage() { return StepTeletextSubPage(-1); }
HRESULT CSysRecorder::NextTeletextSubPage() { return StepTeletextSubPage(1); }

// The colour keys follow the shown page's links (red, green, yellow, blue).
HRESULT CSysRecorder::FollowLink(int key) {
  int page = 100;
  GetTeletextPage(&page);
  const int target = m_teletext->Link(page, key);
  return target ? SetTeletextPage(target) : E_FAIL;
}

HRESULT CSysRecorder::TeletextKeyRed() { return FollowLink(0); }
HRESULT CSysRecorder::TeletextKeyGreen() { return FollowLink(1); }
HRESULT CSysRecorder::TeletextKeyYellow() { return FollowLink(2); }
HRESULT CSysRecorder::TeletextKeyBlue() { return FollowLink(3); }

HRESULT CSysRecorder::SetTeletextOwner(HWND owner) {
  m_teletextWindow.SetOwner(owner);
  return owner && !m_teletextWindow.hwnd() ? E_FAIL : S_OK;
}

HRESULT CSysRecorder::SetTeletextRect(int left, int top, int width, int height) {
  if (width < 0 || height < 0) return E_FAIL;
  m_teletextWindow.Place(left, top, width, height);
  return S_OK;
}

HRESULT CSysRecorder::ShowTeletext(int show) {
  m_teletextWindow.Show(show != 0);
  return S_OK;
}

HRESULT CSysRecorder::SetTeletextOverVideo(int on) {
  COLORREF key = 0;
  GetTeletextKeyColour(&key);
  m_teletextWindow.SetOverVideo(on != 0, key);
  return S_OK;
}

// Format 0 text, 1 HTML, 2 RTF, 3 BMP.
HRESULT CSysRecorder::SaveTeletextPage(const char* path, int format) {
  if (!path || !*path) return E_FAIL;
  // The page as shown, with its sub-page.
  const int page = teletext_page();
  const int sub = teletext_subpage();
  if (format >= 0 && format <= 2) return m_teletext->Save(page, path, format, sub) ? S_OK : E_FAIL;
  if (format != 3) return E_FAIL;
  std::vector<std::uint32_t> rgba;
  int width = 0;
  int height = 0;
  if (!m_teletext->Draw(page, rgba, width, height, sub)) return E_FAIL;
  plat::Surface surface(width, height);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = surface.row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = rgba[static_cast<std::size_t>(y) * width + x];  // R, G, B, A bytes
      row[x] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  const std::vector<std::uint8_t> bmp = plat::gdi::EncodeBmp(surface);
  return !bmp.empty() && plat::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bmp.data()),
                                                                           bmp.size()))
             ? S_OK
             : E_FAIL;
}

// Slot 178: the MPEG-4 encoder's settings for AVI recordings (kind 2). The
// key-frame interval and the bit rate apply to the next AVI recording.
HRESULT CSysRecorder::SetCodecSettings(int kind, const DivXSettings* settings, int size) {
  if (kind != 2 || !settings || size != static_cast<int>(sizeof(DivXSettings))) return E_INVALIDARG;
  if (settings->keyInterval < 0 || settings->bitRate < 0) return E_INVALIDARG;
  std::lock_guard lock(m_mutex);
  m_aviKeyInterval = settings->keyInterval;
  m_aviBitRate = settings->bitRate;
  return S_OK;
}

// --- Operations this recorder has no use for: the source's operations 43
// and 47-50 and the teletext operations 210, 213 and 214, which the grabber
// engine only passes through. They answer E_NOTIMPL; the one caller, the TV
// controller's call of 213 for vendor 4, ignores the answer.

#define TVREC_NO_MEDIA(signature) \
  HRESULT CSysRecorder::signature { return E_NOTIMPL; }
TVREC_NO_MEDIA(SourceOp43(int))
TVREC_NO_MEDIA(SourceOp47(int))
TVREC_NO_MEDIA(SourceOp48(int))
TVREC_NO_MEDIA(SourceOp49(int))
TVREC_NO_MEDIA(SourceOp50(int))
TVREC_NO_MEDIA(TeletextOp210(int))
TVREC_NO_MEDIA(TeletextOp213(int))
TVREC_NO_MEDIA(TeletextOp214(int))
#undef TVREC_NO_MEDIA
