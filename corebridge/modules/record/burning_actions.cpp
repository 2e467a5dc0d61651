// The burning module's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/record/record_hub_controller.h"

std::span<const ActionRegistration> CRecordHubController::BurningActions() {
  static const ActionRegistration kActions[] = {
      {"Burning Enter Other Module", 501, kToController<&CRecordHubController::OnBurningEnterOtherModule>},
      {"Burning Go Back Door", 502, kToController<&CRecordHubController::OnBurningGoBackDoor>},
  };
  return kActions;
}
