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
  using CModuleController::CModuleController;

  // The actions after "Record Entry" and "Burning Entry".
  static std::span<const ActionRegistration> RecordActions();
  static std::span<const ActionRegistration> BurningActions();

  // The record hub (record_hub.cpp).
  ActionFunction RecordEntry;
  ActionFunction RecordEnterOtherModule;  // `a` is the volume's root
  int RecordGoBackDoor(std::intptr_t flag, std::intptr_t chosen);
  ActionFunction RecordStopModule;
  ActionFunction RecordBack;

  // The burning hub (burning_hub.cpp).
  ActionFunction OnBurningEntry;
  ActionFunction OnBurningEnterOtherModule;  // `a` is the volume's root
  int OnBurningGoBackDoor(std::intptr_t chosen, std::intptr_t list);
};
