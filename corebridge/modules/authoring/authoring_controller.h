// The authoring controller: the user picks photo or video files, the
// Authoring page shows them with a preview, and the authoring engine builds
// and burns the disc. CUISystem owns it and hands it the Authoring actions.
#pragma once

#include <cstdint>
#include <span>

#include "corebridge/core/action_table.h"
#include "corebridge/core/module_controller.h"
#include "interfaces/authoring.h"
#include "platform/com/com_ptr.h"

class CAuthoringController final : public CModuleController {
 public:
  explicit CAuthoringController(CUISystem& system) : CModuleController(system) {}

  // The Authoring actions after "Authoring Entry".
  static std::span<const ActionRegistration> Actions();

  int OnAuthoringEntry(std::intptr_t a, std::intptr_t b);
  int OnAuthoringReturn(std::intptr_t a, std::intptr_t b);
  int OnAuthoringBurn(std::intptr_t a, std::intptr_t b);
  int OnAuthoringBurnDVDFolder(std::intptr_t a, std::intptr_t b);
  int OnAuthoringStopBurn(std::intptr_t a, std::intptr_t b);
  int OnAuthoringPreview(std::intptr_t element, std::intptr_t b);
  int OnAuthoringDiscTypeLeft(std::intptr_t a, std::intptr_t b);
  int OnAuthoringDiscTypeRight(std::intptr_t a, std::intptr_t b);
  // The engine's notices, as the sink's slots 0 and 7 carry them.
  int AuthoringSinkSetWindow(int element);
  int AuthoringSinkNotify(std::intptr_t status);
  // Takes the event table back from the engine and lets the engine go.
  void ReleaseEngine();

 private:
  // The authoring engine's events: slot 0 shows an element in the preview,
  // slot 7 reports the job's status; the others do nothing.
  class AuthoringSink final : public IAuthoringEventSink {
   public:
    explicit AuthoringSink(CAuthoringController& owner) : owner_(owner) {}
    int Notify0(SinkArg a, SinkArg) override { return owner_.AuthoringSinkSetWindow(static_cast<int>(a)); }
    int Notify1(SinkArg, SinkArg) override { return 0; }
    int Notify2(SinkArg, SinkArg) override { return 0; }
    int Notify3(SinkArg, SinkArg) override { return 0; }
    int Notify4(SinkArg, SinkArg) override { return 0; }
    int Notify5(SinkArg, SinkArg) override { return 0; }
    int Notify6(SinkArg, SinkArg) override { return 0; }
    int Notify7(SinkArg a, SinkArg) override { return owner_.AuthoringSinkNotify(a); }
    int Notify8(SinkArg, SinkArg) override { return 0; }
    int Notify9(SinkArg, SinkArg) override { return 0; }
    int Notify10(SinkArg, SinkArg) override { return 0; }
    int Notify11(SinkArg, SinkArg) override { return 0; }
    int Notify12(SinkArg, SinkArg) override { return 0; }
    int Notify13(SinkArg, SinkArg) override { return 0; }
    int Notify14(SinkArg, SinkArg) override { return 0; }
    int Notify15(SinkArg, SinkArg) override { return 0; }

   private:
    CAuthoringController& owner_;
  };

  AuthoringSink m_authoringSink{*this};
  // The authoring engine, obtained once from the core object.
  plat::ComPtr<IAuthoringEngine> m_pAuthoringEngine;
};
