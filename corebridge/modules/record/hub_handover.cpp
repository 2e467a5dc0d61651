#include "corebridge/modules/record/hub_handover.h"

#include "corebridge/core/config.h"
#include "corebridge/core/record_config.h"
#include "corebridge/core/ui_system_object.h"

int HubEnterChosenModule(CUISystem& system, int kind, const std::string& path, const char* backAction,
                         const std::function<int(plat::UINT driveType)>& enterMusic) {
  CConfig* config = system.Config();
  if (!config) return 0;
  const plat::UINT type = plat::GetDriveTypeA(path.c_str());
  if (type == plat::DRIVE_UNKNOWN || type == plat::DRIVE_NO_ROOT_DIR) return 0;
  switch (kind) {
    case MODULE_PHOTO:
      config->m_nActiveModule = MODULE_NONE;
      return system.PhotoSendToRecord(path, backAction);
    case MODULE_MUSIC: {
      const int entered = enterMusic(type);
      if (entered) config->m_nActiveModule = MODULE_NONE;
      return entered;
    }
    case MODULE_VIDEO: {
      // The Video module browses folders: the volume's mount point.
      const auto volume = plat::FindVolume(path);
      if (!volume || volume->root.empty()) return 0;
      config->m_nActiveModule = MODULE_NONE;
      return system.VideoOpenOnFolder(volume->root, backAction);
    }
    default:
      return 0;
  }
}

int HubShowChoices(CUISystem& system, const char* titleImage, std::initializer_list<const char*> choiceKeys,
                   int module) {
  CConfig* config = system.Config();
  if (!config || !config->m_pRecord) return 0;
  CRecordConfig& hub = *config->m_pRecord;
  hub.m_strTitleImage = titleImage;
  // The page shown is the hub's first one: Back from it goes Home, whichever
  // page the hub was left on before (the Home button leaves it as it was).
  hub.m_nState = 0;
  hub.m_arrChoices.clear();
  for (const char* key : choiceKeys) {
    std::string text;
    if (system.UICallback()) system.UICallback()->LookupString(key, text);
    hub.m_arrChoices.push_back(text);
  }
  config->m_nActiveModule = module;
  if (system.RecordPageCallback()) system.RecordPageCallback()->ShowRecordPage();
  if (system.UICallback()) system.UICallback()->NotifyCaptionBar(1);
  return 1;
}
