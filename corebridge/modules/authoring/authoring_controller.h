// The authoring controller: the user picks photo or video files, the
// Authoring page shows them with a preview, and the authoring engine builds
// and burns the disc. CUISystem owns it and hands it the Authoring actions.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/authoring.h"
#include "interfaces/slot_sink.h"
#include "platform/com/com_ptr.h"

class CAuthoringConfig;

class CAuthoringController final : public CModuleController {
 public:
  using CModuleController::CModuleController;

  // The Authoring actions after "Authoring Entry".
  static std::span<const ActionRegistration> Actions();

  ActionFunction OnAuthoringEntry;
  ActionFunction OnAuthoringReturn;
  ActionFunction OnAuthoringBurn;
  ActionFunction OnAuthoringBurnDVDFolder;
  ActionFunction OnAuthoringStopBurn;
  ActionFunction OnAuthoringPreview;  // `a` is the element to preview
  ActionFunction OnAuthoringDiscTypeLeft;
  ActionFunction OnAuthoringDiscTypeRight;
  // The engine's notices, as the sink's slots 0 and 7 carry them.
  int AuthoringSinkSetWindow(int element);
  int AuthoringSinkNotify(std::intptr_t status);
  // Takes the event table back from the engine and lets the engine go.
  void ReleaseEngine();

 private:
  // After a disc type step: the free space of that type, then the redraw.
  void OnDiscTypeChanged();
  std::string FailureCause(const plat::ComPtr<IAuthoringEngine>& engine, const AuthoringStatus& status,
                           const CAuthoringConfig& job) const;
  // The authoring engine's events: slot 0 shows an element in the preview,
  // slot 7 reports the job's status; the others do nothing.
  int OnEngineSlot(int slot, SinkArg a);
  CSlotSink m_authoringSink{[this](int slot, SinkArg a, SinkArg) { return OnEngineSlot(slot, a); }};
  // The authoring engine, obtained once from the core object.
  plat::ComPtr<IAuthoringEngine> m_pAuthoringEngine;
};
