// The record hub and the burning hub: the Record page's controller in its
// two modes. Each offers the kinds of media to copy or burn, opens the
// matching module on the volume the user picks with its "Go Back Door" action
// as the way back, and takes the files that module hands back. CUISystem
// owns it and hands it the Record and Burning actions.
#pragma once

#include <cstdint>
#include <span>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"

class CRecordHubController final : public CModuleController {
 public:
  explicit CRecordHubController(CUISystem& system) : CModuleController(system) {}

  // The actions after "Record Entry" and "Burning Entry".
  static std::span<const ActionRegistration> RecordActions();
  static std::span<const ActionRegistration> BurningActions();

  // The record hub (record_hub.cpp).
  int RecordEntry(std::intptr_t a, std::intptr_t b);
  int RecordEnterOtherModule(std::intptr_t root, std::intptr_t b);
  int RecordGoBackDoor(std::intptr_t flag, std::intptr_t chosen);
  int RecordStopModule(std::intptr_t a, std::intptr_t b);
  int RecordBack(std::intptr_t a, std::intptr_t b);

  // The burning hub (burning_hub.cpp).
  int OnBurningEntry(std::intptr_t a, std::intptr_t b);
  int OnBurningEnterOtherModule(std::intptr_t root, std::intptr_t b);
  int OnBurningGoBackDoor(std::intptr_t chosen, std::intptr_t list);
};
