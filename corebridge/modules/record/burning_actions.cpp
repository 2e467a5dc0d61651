// The burning module's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/record/record_hub_controller.h"

namespace {
template <auto Handler>
constexpr ActionHandler kTo = &CUISystem::ToController<Handler>;
}  // namespace

std::span<const ActionRegistration> CRecordHubController::BurningActions() {
  static const ActionRegistration kActions[] = {
      {"Burning Enter Other Module", 501, kTo<&CRecordHubController::OnBurningEnterOtherModule>},
      {"Burning Go Back Door", 502, kTo<&CRecordHubController::OnBurningGoBackDoor>},
  };
  return kActions;
}
