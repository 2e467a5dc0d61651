// The record hub's action names, with their ids and handlers.
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/record/record_hub_controller.h"

namespace {
template <auto Handler>
constexpr ActionHandler kTo = &CUISystem::ToController<Handler>;
}  // namespace

std::span<const ActionRegistration> CRecordHubController::RecordActions() {
  static const ActionRegistration kActions[] = {
      {"Record Enter Other Module", 498, kTo<&CRecordHubController::RecordEnterOtherModule>},
      {"Record Go Back Door", 499, kTo<&CRecordHubController::RecordGoBackDoor>},
  };
  return kActions;
}
