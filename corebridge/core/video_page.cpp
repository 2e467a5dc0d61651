/*
 * Helpers shared by the Video and capture controllers: they fetch the Video section, forward page
 * calls only when a page callback exists, test for camcorder capture, and fill vendor 2's fixed
 * disc-format list.
 */
#include "corebridge/core/video_page.h"

#include <iterator>

#include "corebridge/core/config.h"
#include "corebridge/core/ui_system_object.h"

namespace video_page {

namespace {

constexpr const char* kVendor2DiscFormats[] = {"DVD HQ", "DVD SP", "DVD LP", "SVCD", "VCD"};

}  // namespace

CVideoConfig* Section(CUISystem& system) {
  CConfig* config = system.Config();
  return config ? config->m_pVideo.get() : nullptr;
}

void ShowStatePage(CUISystem& system) {
  if (IVideoPageEvents* page = system.VideoPageCallback()) page->ShowStatePage();
}

void RedrawPage(CUISystem& system, int flag) {
  if (IVideoPageEvents* page = system.VideoPageCallback()) page->Redraw(flag);
}

bool InDvCapture(const CVideoConfig& video) {
  return video.m_nView == VIDEO_VIEW_CAPTURE && video.m_nCaptureSource == VIDEO_SOURCE_DV;
}

void BuildDiscFormats(CUISystem& system, CVideoConfig& video) {
  if (system.VendorId() != 2) return;
  video.m_arrDiscFormats.assign(std::begin(kVendor2DiscFormats), std::end(kVendor2DiscFormats));
  const int count = static_cast<int>(video.m_arrDiscFormats.size());
  // A saved index outside the five formats falls back to the first one, so the next line always
  // reads a valid entry.
  if (video.m_nDiscTypeIndex < 0 || video.m_nDiscTypeIndex >= count) video.m_nDiscTypeIndex = 0;
  video.m_strDiscFormat = video.m_arrDiscFormats[static_cast<std::size_t>(video.m_nDiscTypeIndex)];
}

}  // namespace video_page
