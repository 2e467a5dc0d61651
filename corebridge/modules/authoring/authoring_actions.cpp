// The authoring module's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/authoring/authoring_controller.h"

namespace {
template <auto Handler>
constexpr ActionHandler kTo = &CUISystem::ToController<Handler>;
}  // namespace

std::span<const ActionRegistration> CAuthoringController::Actions() {
  static const ActionRegistration kActions[] = {
      {"Authoring Return", 491, kTo<&CAuthoringController::OnAuthoringReturn>},
      {"Authoring Preview", 492, kTo<&CAuthoringController::OnAuthoringPreview>},
      {"Authoring Burn", 493, kTo<&CAuthoringController::OnAuthoringBurn>},
      {"Authoring BurnDVDFolder", 494, kTo<&CAuthoringController::OnAuthoringBurnDVDFolder>},
      {"Authoring StopBurn", 495, kTo<&CAuthoringController::OnAuthoringStopBurn>},
      {"Authoring DiscType Left", 496, kTo<&CAuthoringController::OnAuthoringDiscTypeLeft>},
      {"Authoring DiscType Right", 497, kTo<&CAuthoringController::OnAuthoringDiscTypeRight>},
  };
  return kActions;
}
