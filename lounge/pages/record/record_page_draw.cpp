// CRecordPage: what the texts, list texts, title image and progress bars show.
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "corebridge/core/config.h"
#include "corebridge/core/record_config.h"
#include "lounge/shell/app_services.h"
#include "lounge/pages/record/record_device_names.h"
#include "lounge/pages/record/record_page.h"
#include "lounge/pages/record/record_progress_text.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_text.h"
#include "platform/com/hresult.h"
#include "platform/sys/drive_table.h"

namespace {

// Names of the two progress bars that UpdateProgressBars sets: one for the current file and one
// for the whole run.
constexpr const char* kFileProgress = "Copy File Progress";
constexpr const char* kTotalProgress = "Copy Total Progress";
constexpr const char* kListItemPrefix = "LIST_ITEM";

// The number n of a "LIST_ITEM<n>" name, or 0.
int ListItemNumber(const std::string& name) {
  // Only the prefix followed by one to six digits counts. For example "LIST_ITEM12" gives 12,
  // while "LIST_ITEM", "LIST_ITEM1a" and a seven-digit suffix give 0. The cap keeps atoi within
  // int range.
  const std::string prefix = kListItemPrefix;
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
    return 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  // "LIST_ITEM0" also yields 0, which callers treat as "not a list item".
  return std::atoi(name.c_str() + prefix.size());
}

// The device title list texts, by their slot in the configuration's roots.
int DeviceSlotOfTitle(const std::string& name) {
  const struct {
    const char* text;
    int slot;
  } titles[] = {{"Record CDDVD Title Text", 1},         {"Record USB Device Title Text", 2},
                {"Record Smart Media Title Text", 3},   {"Record Memory Stick Title Text", 4},
                {"Record Compact Flash Title Text", 5}, {"Record Secure Digital Title Text", 6}};
  // The slot numbers match kDeviceActions in record_page.cpp. A name that is not a device title
  // gives 0, which callers read as "not a title".
  for (const auto& t : titles)
    if (name == t.text) return t.slot;
  return 0;
}

}  // namespace

// An empty result means the base class draws the element itself, so unknown names and an unset
// media kind fall through to the layout's own text. The progress texts read Progress(), which
// reports the burn's share while burning and the copy worker's counters otherwise.
std::string CRecordPage::TextFor(const std::string& name) const {
  if (name == "Module Text") {
    const CRecordConfig* hub = Hub();
    const int kind = hub ? hub->m_nChosenKind : RECORD_MEDIA_NONE;
    if (kind == RECORD_MEDIA_PHOTO) return UIStringOrEmpty("PHOTOS");
    if (kind == RECORD_MEDIA_AUDIO) return UIStringOrEmpty("AUDIO");
    if (kind == RECORD_MEDIA_VIDEO) return UIStringOrEmpty("VIDEO");
    return {};
  }
  if (name == "Record File Percentage") return RecordFilePercentText(Progress());
  if (name == "Record Total Percentage") return RecordTotalPercentText(Progress());
  if (name == "Total File Size") return RecordTotalSizeText(Progress());
  if (name == "Current Record File Name") return CurrentFile();
  return {};
}

std::string CRecordPage::ListTextFor(const std::string& name) {
  if (const int n = ListItemNumber(name); n > 0) {
    const CRecordConfig* hub = Hub();
    // n is one-based: LIST_ITEM1 shows m_arrChoices[0]. With three choices, LIST_ITEM4 passes this
    // check as out of range and returns empty.
    if (!hub || static_cast<std::size_t>(n) > hub->m_arrChoices.size()) return {};
    return hub->m_arrChoices[static_cast<std::size_t>(n - 1)];
  }
  const int mode = Mode();
  if (name == "Record Wait Message") {
    // In record mode only a partial copy changes the message; every other end state keeps the
    // waiting text.
    if (mode == MODULE_RECORD)
      return m_end == End::NotAllCopied ? NotCopiedText() : UIStringOrEmpty("RECORD_WAIT_RECORDING");
    if (mode != MODULE_BURNING) return {};
    switch (m_end) {
      case End::BurnFailed: {
        // The failure text, with its cause when the engine knows it.
        const std::string text = UIStringOrEmpty("BURN_FAILED");
        return m_burnFailure.empty() ? text : text + " (" + m_burnFailure + ")";
      }
      case End::Written: return UIStringOrEmpty("BURN_WRITTEN");
      // For example, 2 failed and 3 copied give "<not copied> 2 / 5. <burn question>".
      case End::AskToBurn: return NotCopiedText() + ". " + UIStringOrEmpty("BURN_ASK_COPIED");
      case End::NothingToBurn:
      case End::NotAllCopied: return NotCopiedText();
      case End::None: break;
    }
    return UIStringOrEmpty("BURN_WAIT_BURNING");
  }
  if (name == "Record Stop Button") {
    // Once the run has ended the button leads back.
    if (m_end != End::None && (mode == MODULE_RECORD || mode == MODULE_BURNING)) return UIStringOrEmpty("RETURN");
    if (mode == MODULE_RECORD) return UIStringOrEmpty("STOPRECORD");
    if (mode == MODULE_BURNING) return UIStringOrEmpty("STOPBURNING");
    return {};
  }
  // Slots run 1 to 6, so the DeviceName lookup stays within the configured device roots.
  if (const int slot = DeviceSlotOfTitle(name); slot > 0) return DeviceTitle(slot);
  return {};
}

std::string CRecordPage::NotCopiedText() const {
  const int failed = m_worker ? m_worker->FailedCount() : 0;
  // The total is derived as failed plus copied; without a worker both are 0, giving "0 / 0".
  const int all = failed + (m_worker ? m_worker->CopiedCount() : 0);
  return UIStringOrEmpty("RECORD_NOT_COPIED") + " " + std::to_string(failed) + " / " + std::to_string(all);
}

int CRecordPage::QueryListActionState(int list, int action, int* shown, int* enabled, int*) {
  std::string name;
  // Any other action returns 0 and leaves its state to the base. The checked flag is never
  // written.
  if (!Layout() || !Layout()->GetListActionName(name, action, list) || name != "Record Burn Copied") return 0;
  // Only the question whether to burn a partial gathering offers it.
  const int asked = m_end == End::AskToBurn ? 1 : 0;
  if (shown) *shown = asked;
  if (enabled) *enabled = asked;
  return 1;
}

int CRecordPage::QueryListTextShown(int list, int text, int* shown) {
  std::string dependency;
  int action = -1;
  // Returns 0 when the text has no dependency or the dependency is not a list action, so the base
  // decides visibility.
  if (!shown || !Layout() || !Layout()->GetListTextDependency(dependency, text, list) ||
      !Layout()->FindListAction(dependency, action, list))
    return 0;
  // A label goes with the entry it names: hidden when that entry is.
  int actionShown = 1, enabled = 1, checked = 0;
  // The check reuses QueryListActionState, so only labels that depend on "Record Burn Copied" are
  // hidden or shown here.
  if (!QueryListActionState(list, action, &actionShown, &enabled, &checked)) return 0;
  *shown = actionShown;
  return 1;
}

std::string CRecordPage::DeviceName(int slot) {
  const CConfig* config = Config();
  const std::string root = config ? config->m_szDriveRoots[static_cast<std::size_t>(slot)] : std::string();
  // A missing configuration or an empty root means the slot holds nothing.
  if (root.empty()) return {};
  const plat::UINT type = plat::GetDriveTypeA(root.c_str());
  if (slot == 1) {
    // The optical drive is named only when the system core knows it too.
    int kind = 0;
    const int drive = DriveNumberOf(root);
    // The optical slot needs three things to be named: a CD-ROM drive type, a drive number, and a
    // successful GetDriveInfo from the frame.
    if (type == plat::DRIVE_CDROM && drive >= 0 && plat::SUCCEEDED(Frame().GetDriveInfo(drive, &kind)))
      return DriveDisplayName(root);
    return {};
  }
  // Every other slot is named unless the drive type is unknown or the root has no directory.
  return type != plat::DRIVE_UNKNOWN && type != plat::DRIVE_NO_ROOT_DIR ? DriveDisplayName(root) : std::string();
}

const char* CRecordPage::EmptySlotKey(int slot) { return slot == 1 ? "NODISCS" : "NOMEDIA"; }

const char* CRecordPage::SlotNameKey(int slot) {
  static constexpr const char* kKeys[] = {"",
                                          "RECORD_SLOT_CDDVD",
                                          "RECORD_SLOT_USB",
                                          "RECORD_SLOT_SMARTMEDIA",
                                          "RECORD_SLOT_MEMORYSTICK",
                                          "RECORD_SLOT_COMPACTFLASH",
                                          "RECORD_SLOT_SECUREDIGITAL"};
  // Slots outside 0 to 6 and slot 0 give the empty key.
  return slot >= 0 && slot < static_cast<int>(std::size(kKeys)) ? kKeys[slot] : "";
}

std::string CRecordPage::EmptySlotNotice(int slot) {
  std::string text = UIStringOrEmpty(EmptySlotKey(slot));
  // Which slot answers: its drive letter, as a volume's title shows it
  // ("No media (J:)"), or for a slot without a drive its own name ("No
  // media (Memory Stick)"), so that a second empty slot pressed while the
  // first one's notice still shows is seen to answer too.
  const CConfig* config = Config();
  const std::string root = config ? config->m_szDriveRoots[static_cast<std::size_t>(slot)] : std::string();
  std::string which;
  // A root such as "J:\" gives "J:". Any other root, including an empty one, falls back to the
  // slot's own name. When both are empty, no parentheses are added.
  if (root.size() >= 2 && std::isalpha(static_cast<unsigned char>(root[0])) && root[1] == ':') which = root.substr(0, 2);
  else which = UIStringOrEmpty(SlotNameKey(slot));
  if (!which.empty()) text += " (" + which + ")";
  return text;
}

std::string CRecordPage::DeviceTitle(int slot) {
  const std::string name = DeviceName(slot);
  return name.empty() ? UIStringOrEmpty(EmptySlotKey(slot)) : name;
}

int CRecordPage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  const LayoutText* element = TextElementAt(i);
  const std::string text = element ? TextFor(element->name) : std::string();
  if (text.empty()) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  // "Module Text" is always centred, whatever alignment the layout gives. dynamicFit chooses
  // between shrinking the text and ellipsizing it.
  const int align = element->name == "Module Text" ? ALIGN_CENTER : element->align;
  DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element->font), text, align, colour,
               element->dynamicFit ? SKIN_FIT_SHRINK : SKIN_FIT_ELLIPSIS);
  return 1;
}

int CRecordPage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  // The base helper asks ListTextFor for each list text; an empty answer leaves that text to the
  // base drawing.
  return DrawListTextValue(text, dc, rect, list, colour, [this](const std::string& name) { return ListTextFor(name); });
}

int CRecordPage::DrawStillImage(int i, plat::HDC dc, const plat::RECT& rect) {
  const CLayoutReader* layout = Layout();
  // Only the still image named "Title Image" is drawn here; every other index, and any
  // out-of-range one, goes to the base.
  if (!layout || i < 0 || i >= static_cast<int>(layout->StillImages().size()) ||
      layout->StillImages()[static_cast<std::size_t>(i)].name != "Title Image")
    return CSkinPage::DrawStillImage(i, dc, rect);
  // A hidden title image returns 0 without drawing anything.
  if (!StillImageShown(i)) return 0;
  // The hub's title image; one that does not load draws nothing.
  const CRecordConfig* hub = Hub();
  if (!hub || hub->m_strTitleImage.empty()) return 0;
  // m_strTitleImage was made absolute against the skin folder in ShowRecordPage.
  return DrawBitmapFile(hub->m_strTitleImage, dc, rect);
}

void CRecordPage::UpdateProgressBars() {
  const RecordCopyProgress progress = Progress();
  const float file = RecordFileFraction(progress);
  const float total = RecordTotalFraction(progress);
  // Each change draws the bar into the back buffer; unchanged bars are left.
  if (file != m_shownFileFraction && SetProgressValue(kFileProgress, file, 0.0f)) m_shownFileFraction = file;
  if (total != m_shownTotalFraction && SetProgressValue(kTotalProgress, total, 0.0f)) m_shownTotalFraction = total;
}
