// CAuthoringEngine: the authoring engine component. Settings are kept on the
// caller's thread; a job runs on one worker thread, which posts each status
// change to the engine's hidden window, so the sink is called only on the
// thread that created the engine.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "interfaces/authoring.h"
#include "interfaces/last_failure.h"
#include "outside/authoring/job.h"
#include "outside/authoring/preview_window.h"
#include "platform/com/object.h"

// Implements both interfaces on one object. All calls other than the status callback and the
// worker's own code are expected on the thread that created it.
class CAuthoringEngine : public IAuthoringEngine, public ILastFailure {
 public:
  using Interfaces = plat::InterfaceList<IAuthoringEngine, ILastFailure>;

  // The hidden window is created here, and its messages are handled on the thread that created it.
  CAuthoringEngine();
  // Cancels any job, waits for its worker, then destroys the hidden window.
  ~CAuthoringEngine();
  // Not copyable, because the hidden window and the worker both hold this object's address.
  CAuthoringEngine(const CAuthoringEngine&) = delete;
  CAuthoringEngine& operator=(const CAuthoringEngine&) = delete;

  plat::HRESULT Initialize() override;                                                            // 3
  plat::HRESULT SetEventSink(IAuthoringEventSink* sink) override;                                 // 5
  plat::HRESULT SetPreviewWindow(plat::HWND window, int left, int top, int right, int bottom) override;  // 7
  plat::HRESULT SetPreviewElement(int index, int position, int show, int fit) override;           // 9
  plat::HRESULT ShowPreview(int show) override;                                                   // 11
  plat::HRESULT IsPreviewShown(int* shown) override;                                              // 12
  plat::HRESULT SetVideoFlavour(int flavour) override;                                            // 40
  plat::HRESULT SetVideoFormat(const AuthoringFormatRecord* format, int element) override;        // 45
  plat::HRESULT IsStageDone(int stage, int* done) override;                                       // 48
  plat::HRESULT StartStage(int stage) override;                                                   // 49
  plat::HRESULT WaitStage(int stage, int* running) override;                                      // 50
  plat::HRESULT FinishStage(int stage) override;                                                  // 51
  plat::HRESULT SetWorkFolder(const char* folder) override;                                       // 53
  plat::HRESULT AddElement(const char* path) override;                                            // 54
  plat::HRESULT GetElementCount(int kind, int* count) override;                                   // 56
  plat::HRESULT SetStillSeconds(int seconds) override;                                            // 57
  plat::HRESULT PlayPreview() override;                                                           // 64
  plat::HRESULT StartBurning(const char* folder) override;                                        // 84
  plat::HRESULT Cancel(plat::HRESULT reason) override;                                            // 85
  // ILastFailure: why the last job failed to write its disc or image.
  plat::HRESULT GetLastFailure(char* text, std::int32_t size) override;
  plat::HRESULT SetVerify(int on) override;                                                       // 88
  plat::HRESULT SetSimulate(int on) override;                                                     // 91
  plat::HRESULT SetEjectAfter(int on) override;                                                   // 99
  plat::HRESULT PublishStatus(AuthoringStatus* status) override;                                  // 100
  plat::HRESULT StopPreview(int value) override;                                                  // 104
  plat::HRESULT IsPreviewPlaying(int* playing) override;                                          // 106
  plat::HRESULT SelectWriter(int index, int select) override;                                     // 121
  plat::HRESULT GetWriterCount(int* count) override;                                              // 136
  plat::HRESULT GetWriterName(int index, char* name) override;                                    // 137
  plat::HRESULT GetDiscCount(int* count) override;                                                // 140
  plat::HRESULT GetDiscInfo(int index, AuthoringDiscInfo* info) override;                         // 141
  plat::HRESULT SetDiscType(int type) override;                                                   // 142
  plat::HRESULT GetVolumeLabelCount(int* count) override;                                         // 144
  plat::HRESULT GetVolumeLabel(int index, char* label) override;                                  // 145
  plat::HRESULT GetCurrentWriter(int* index) override;                                            // 146
  plat::HRESULT RefreshWriterDisc(int index) override;                                            // 147
  plat::HRESULT SetVolumeLabel(const char* label) override;                                       // 150
  plat::HRESULT SetSourceFolder(const char* folder) override;                                     // 151
  plat::HRESULT SetFileSystem(int kind) override;                                                 // 152
  plat::HRESULT SetTarget(const char* folder) override;                                           // 153
  plat::HRESULT BurnFolder() override;                                                            // 155

  // For tests: waits (bounded) until no job runs; true when none does.
  bool WaitIdle(int timeoutMs);
  // Read-only access to the preview state.
  const authoring::PreviewWindow& Preview() const { return m_preview; }

 private:
  // Static, because it is registered as the window procedure; it finds the engine through the
  // window's user data.
  static plat::LRESULT WindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  void CreateHiddenWindow();
  void DestroyHiddenWindow();
  // Runs only on the window's thread, in response to kMsgStatus.
  void DeliverStatus();
  // Reads m_bRunning under the lock, so any thread may call it.
  bool Running() const;
  void JoinWorker();
  // Shared by StartBurning and BurnFolder; it fills in everything except the elements or source
  // folder.
  plat::HRESULT Launch(authoring::Job job);
  void RefreshWriters();
  authoring::DiscKind CurrentKind() const;

  // Null when the window could not be created; then no status or preview notice is posted.
  plat::HWND m_hWnd = nullptr;
  // Set by SetEventSink, cleared in the destructor, and called only on the window's thread.
  IAuthoringEventSink* m_pSink = nullptr;

  // Settings, used on the caller's thread only.
  std::vector<std::string> m_elements;
  int m_nDiscType = kAuthoringDiscDvd;
  AuthoringFormatRecord m_format{};
  std::string m_workFolder;
  std::string m_sourceFolder;
  // Folder handed to the job as its dvdFolder.
  std::string m_target;
  std::string m_volumeLabel = "Marivel";
  bool m_bVerify = false;
  bool m_bSimulate = false;
  bool m_bEjectAfter = false;
  // Set by StartStage; cleared by StartBurning and Initialize.
  bool m_bStagePlanned = false;
  // Seconds each still is shown, kept within 1 to 60 by SetStillSeconds.
  int m_nStillSeconds = 5;
  // Writer list from the last RefreshWriters call; the indices given to callers refer to this
  // list.
  std::vector<authoring::Writer> m_writers;
  // Index into m_writers, or -1 when there is no writer.
  int m_nWriter = -1;

  // Preview state.
  authoring::PreviewWindow m_preview;
  // -1 until SetPreviewElement picks an element.
  int m_nPreviewElement = -1;
  bool m_bPreviewPlaying = false;

  // The running job and its status, shared with the worker.
  mutable std::mutex m_mutex;
  // Written by the worker and by the disc calls while idle; read through PublishStatus and
  // DeliverStatus.
  AuthoringStatus m_status{};
  std::string m_writeFailure;  // why the last job could not write, in words
  // True while a kMsgStatus post has not yet been handled; later changes then skip posting.
  bool m_bNoticePending = false;
  // True from Launch until the worker's final block.
  bool m_bRunning = false;
  // Control of the current or last job, kept after the job ends; Cancel checks m_bRunning before
  // using it.
  std::shared_ptr<authoring::JobControl> m_control;
  // Joined by DeliverStatus, Launch, Initialize, WaitIdle or the destructor, whichever comes
  // first.
  std::thread m_worker;
};
