// The burning hub: the Record page in its burning mode. It offers the kinds
// of media to burn, opens the matching module on the volume the user picks
// with "Burning Go Back Door" as the way back, and takes back the files that
// module hands over; the Record page then burns them as a data disc.
#include "corebridge/core/config.h"
#include "corebridge/core/record_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/record/hub_handover.h"
#include "corebridge/modules/record/record_hub_controller.h"
#include "interfaces/chosen_files.h"

namespace {

constexpr const char* kBackAction = "Burning Go Back Door";
constexpr int kBurningFeatureBit = 0x10;  // bit 4 of the root feature word
constexpr int kHubVolumes = 1;
constexpr int kHubFiles = 2;
constexpr int kResultNothingChosen = 1;
constexpr int kResultFilesChosen = 2;

}  // namespace

int CRecordHubController::OnBurningEntry(std::intptr_t, std::intptr_t) {
  if (!m_system.Config() || !(m_system.Config()->m_aFeatureWords[FEATURE_ROOT] & kBurningFeatureBit)) return 0;
  return HubShowChoices(m_system, "Layout\\Img\\Common\\Title_Burn.BMP",
                        {"BURN_VIDEO", "BURN_AUDIO", "BURN_PHOTO"}, MODULE_BURNING);
}

int CRecordHubController::OnBurningEnterOtherModule(std::intptr_t root, std::intptr_t) {
  if (!m_system.Config() || !m_system.Config()->m_pRecord) return 0;
  CRecordConfig& hub = *m_system.Config()->m_pRecord;
  const char* text = reinterpret_cast<const char*>(root);
  hub.m_strTargetPath = text ? text : "";
  if (hub.m_strTargetPath.empty()) return 0;
  // Music picks from its own folders; an optical drive is no place to choose
  // files to burn from.
  return HubEnterChosenModule(m_system, hub.m_nChosenKind, hub.m_strTargetPath, kBackAction, [&](plat::UINT type) {
    return type == plat::DRIVE_CDROM ? 0 : m_system.MusicEnterCopyToFolder(hub.m_strTargetPath, kBackAction);
  });
}

int CRecordHubController::OnBurningGoBackDoor(std::intptr_t chosen, std::intptr_t list) {
  if (!m_system.Config() || !m_system.Config()->m_pRecord) return 0;
  OnBurningEntry(0, 0);
  CRecordConfig& hub = *m_system.Config()->m_pRecord;
  // Coming back from a module, the hub is the burning side even when the
  // feature word has been turned off meanwhile.
  m_system.Config()->m_nActiveModule = MODULE_BURNING;
  const auto* files = reinterpret_cast<const ChosenFiles*>(list);
  if (chosen == 1 && files && !files->files.empty()) {
    hub.m_arrFiles = files->files;
    hub.m_strFilter = files->filter;
    hub.m_strSelectionName = files->name;
    hub.m_nResultState = kResultFilesChosen;
    hub.m_nState = kHubFiles;
  } else {
    hub.m_nResultState = kResultNothingChosen;
    hub.m_nState = kHubVolumes;
  }
  if (m_system.RecordPageCallback()) m_system.RecordPageCallback()->ShowSubPage();
  return 1;
}
