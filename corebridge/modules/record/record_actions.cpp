// The record hub's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/record/record_hub_controller.h"

std::span<const ActionRegistration> CRecordHubController::RecordActions() {
  static const ActionRegistration kActions[] = {
      {"Record Enter Other Module", 498, kToController<&CRecordHubController::RecordEnterOtherModule>},
      {"Record Go Back Door", 499, kToController<&CRecordHubController::RecordGoBackDoor>},
  };
  return kActions;
}
