// The record hub's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"

void CUISystem::RegisterRecordActions() {
  static const ActionRegistration kActions[] = {
      {"Record Enter Other Module", 498, &CUISystem::RecordEnterOtherModule},
      {"Record Go Back Door", 499, &CUISystem::RecordGoBackDoor},
  };
  m_actions.Register(kActions);
}
