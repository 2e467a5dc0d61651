// The burning module's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"

void CUISystem::RegisterBurningActions() {
  static const ActionRegistration kActions[] = {
      {"Burning Enter Other Module", 501, &CUISystem::OnBurningEnterOtherModule},
      {"Burning Go Back Door", 502, &CUISystem::OnBurningGoBackDoor},
  };
  m_actions.Register(kActions);
}
