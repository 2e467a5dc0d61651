// What every module controller shares: the system core that owns it and
// hands it its actions, and views of the core's shared state (the
// configuration, the frame, the module pages, the services) under the names
// the controllers' code uses.
#pragma once

#include <memory>

#include "corebridge/core/ui_system_object.h"

class CModuleController {
 public:
  // Each controller takes this constructor over (`using
  // CModuleController::CModuleController;`); the protected destructor keeps
  // a bare CModuleController from being made.
  explicit CModuleController(CUISystem& system)
      : m_system(system),
        m_pConfig(system.m_pConfig),
        m_pStates(system.m_pStates),
        m_pHiddenWindow(system.m_pHiddenWindow),
        m_services(system.m_services),
        m_pUICallback(system.m_pUICallback),
        m_pMoviePage(system.m_pMoviePage),
        m_pPhotoPage(system.m_pPhotoPage),
        m_pMusicPage(system.m_pMusicPage),
        m_pRadioPage(system.m_pRadioPage),
        m_pVideoPage(system.m_pVideoPage),
        m_pRecordPage(system.m_pRecordPage),
        m_pWMPlayer(system.m_pWMPlayer),
        m_pDesktop(system.m_pDesktop),
        m_coreAudioSink(system.m_coreAudioSink),
        m_dvdSink(system.m_dvdSink) {}
  CModuleController(const CModuleController&) = delete;
  CModuleController& operator=(const CModuleController&) = delete;

 protected:
  ~CModuleController() = default;

  void RunStep(const char* step) const { m_system.RunStep(step); }
  template <class Interface>
  plat::ComPtr<Interface> CoreService() const {
    return m_system.CoreService<Interface>();
  }

  CUISystem& m_system;
  const std::unique_ptr<CConfig>& m_pConfig;
  const std::unique_ptr<CModuleStates>& m_pStates;
  const std::unique_ptr<CHiddenWindow>& m_pHiddenWindow;
  const CUISystemServices& m_services;
  IFrameServices* const& m_pUICallback;
  IMoviePageEvents* const& m_pMoviePage;
  IPhotoPageEvents* const& m_pPhotoPage;
  IMusicPageEvents* const& m_pMusicPage;
  IRadioPageEvents* const& m_pRadioPage;
  IVideoPageEvents* const& m_pVideoPage;
  IRecordPageEvents* const& m_pRecordPage;
  // The media player host the Music controller made, shared with Photo and Radio.
  plat::ComPtr<IWMPlayer>& m_pWMPlayer;
  const std::unique_ptr<CDesktopState>& m_pDesktop;
  // The core's own event tables that controllers hand to engines.
  CCoreAudioSinkTable& m_coreAudioSink;
  CDvdSink& m_dvdSink;
};
