// The record hub: the Record page's controller. It offers the kinds of media
// to copy from a removable volume, opens the matching module on the volume
// the user picks with "Record Go Back Door" as the way back, and takes the
// files that module hands back.
#include "corebridge/core/config.h"
#include "corebridge/core/record_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/record/hub_handover.h"
#include "corebridge/modules/record/record_hub_controller.h"
#include "interfaces/chosen_files.h"

namespace {

constexpr const char* kBackAction = "Record Go Back Door";
constexpr int kHubTop = 0;
constexpr int kHubVolumes = 1;
constexpr int kHubFiles = 2;

}  // namespace

int CRecordHubController::RecordEntry(std::intptr_t, std::intptr_t) {
  return HubShowChoices(m_system, "Layout\\Img\\Common\\Title_Record.BMP",
                        {"RECORDVIDEO", "RECORDAUDIO", "RECORDPHOTO"}, MODULE_RECORD);
}

int CRecordHubController::RecordEnterOtherModule(std::intptr_t root, std::intptr_t) {
  if (!m_system.Config() || !m_system.Config()->m_pRecord) return 0;
  const char* text = reinterpret_cast<const char*>(root);
  if (!text || !*text) return 0;
  return HubEnterChosenModule(m_system, m_system.Config()->m_pRecord->m_nChosenKind, text, kBackAction,
                              [&](plat::UINT) { return m_system.MusicEnterCopyToDrive(text, kBackAction); });
}

int CRecordHubController::RecordGoBackDoor(std::intptr_t flag, std::intptr_t chosen) {
  if (!m_system.Config() || !m_system.Config()->m_pRecord) return 0;
  RecordEntry(0, 0);
  // Showing the Record page ends the module that handed the files over, and
  // with it the active module it names: coming back, the hub is active again
  // (its page tells copying from burning by it).
  m_system.Config()->m_nActiveModule = MODULE_RECORD;
  CRecordConfig& hub = *m_system.Config()->m_pRecord;
  const auto* files = reinterpret_cast<const ChosenFiles*>(chosen);
  if (flag == 1 && files && !files->files.empty()) {
    hub.m_arrFiles = files->files;
    if (!files->folder.empty()) hub.m_strTargetPath = files->folder;
    hub.m_strFilter = files->filter;
    hub.m_strSelectionName = files->name;
    hub.m_nState = kHubFiles;
  } else {
    hub.m_nState = kHubVolumes;
  }
  if (m_system.RecordPageCallback()) m_system.RecordPageCallback()->ShowSubPage();
  return 1;
}

int CRecordHubController::RecordBack(std::intptr_t, std::intptr_t) {
  m_system.RunStep("RecordBack");
  if (!m_system.Config() || !m_system.Config()->m_pRecord) return 0;
  CRecordConfig& hub = *m_system.Config()->m_pRecord;
  switch (hub.m_nState) {
    case kHubVolumes: hub.m_nState = kHubTop; break;
    case kHubFiles: hub.m_nState = kHubVolumes; break;
    default: return m_system.OnHome(0, 0);
  }
  if (m_system.RecordPageCallback()) m_system.RecordPageCallback()->ShowSubPage();
  return 1;
}

int CRecordHubController::RecordStopModule(std::intptr_t, std::intptr_t) {
  m_system.RunStep("RecordStopModule");
  if (m_system.Config()) m_system.Config()->m_nActiveModule = MODULE_NONE;
  return 1;
}
