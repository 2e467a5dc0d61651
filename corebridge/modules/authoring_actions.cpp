// The authoring module's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"

// Registers the same seven Authoring names and ids as CAuthoringController::Actions, with
// CUISystem's own members as handlers. m_actions takes the whole static array in one call.
void CUISystem::RegisterAuthoringActions() {
  static const ActionRegistration kActions[] = {
      {"Authoring Return", 491, &CUISystem::OnAuthoringReturn},
      {"Authoring Preview", 492, &CUISystem::OnAuthoringPreview},
      {"Authoring Burn", 493, &CUISystem::OnAuthoringBurn},
      {"Authoring BurnDVDFolder", 494, &CUISystem::OnAuthoringBurnDVDFolder},
      {"Authoring StopBurn", 495, &CUISystem::OnAuthoringStopBurn},
      {"Authoring DiscType Left", 496, &CUISystem::OnAuthoringDiscTypeLeft},
      {"Authoring DiscType Right", 497, &CUISystem::OnAuthoringDiscTypeRight},
  };
  m_actions.Register(kActions);
}
