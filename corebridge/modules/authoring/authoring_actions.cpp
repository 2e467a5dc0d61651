// The authoring module's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/authoring/authoring_controller.h"

// Each row gives the action name, its id and a handler that forwards to the named
// CAuthoringController member. The ids 491–497 are the same ones
// CUISystem::RegisterAuthoringActions gives these names.
std::span<const ActionRegistration> CAuthoringController::Actions() {
  static const ActionRegistration kActions[] = {
      {"Authoring Return", 491, kToController<&CAuthoringController::OnAuthoringReturn>},
      {"Authoring Preview", 492, kToController<&CAuthoringController::OnAuthoringPreview>},
      {"Authoring Burn", 493, kToController<&CAuthoringController::OnAuthoringBurn>},
      {"Authoring BurnDVDFolder", 494, kToController<&CAuthoringController::OnAuthoringBurnDVDFolder>},
      {"Authoring StopBurn", 495, kToController<&CAuthoringController::OnAuthoringStopBurn>},
      {"Authoring DiscType Left", 496, kToController<&CAuthoringController::OnAuthoringDiscTypeLeft>},
      {"Authoring DiscType Right", 497, kToController<&CAuthoringController::OnAuthoringDiscTypeRight>},
  };
  // The array converts to a span over all seven rows. Its static storage keeps the span valid
  // after the return.
  return kActions;
}
