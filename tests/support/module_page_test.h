// The fixture a module page test extends: a scratch registry, the page
// screen, a configuration with one module active, the test's frame and the
// page itself, made on the frame window as the main frame makes it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "corebridge/core/config.h"
#include "tests/platform/registry/temp_registry.h"
#include "tests/support/page_screen.h"

namespace test_support {

template <class Page, class Frame>
class ModulePageTest : public ::testing::Test {
 protected:
  // `scratchRegistry`: the registry lives in a temporary folder for the
  // test's lifetime (tests that make their own say false).
  explicit ModulePageTest(bool scratchRegistry = true) {
    if (scratchRegistry) registry_.emplace();
  }

  // The screen, the configuration with `module` active and the frame on it.
  void StartScreen(int module) {
    config_ = std::make_unique<CConfig>();
    config_->m_nActiveModule = module;
    frame.config = config_.get();
    std::string error;
    started_ = screen_.Start(&error);
    ASSERT_TRUE(started_) << error;
    window_ = screen_.window;
    frame.window = window_;
  }
  // Makes the page on the frame window; paint and timers go to it, and
  // `prepare` sets it up before its first messages are pumped.
  void MakePage(const std::function<void(Page&)>& prepare = {}) {
    if (!started_) return;  // the failure is reported already
    screen_.Unroute();
    page.reset();
    page = std::make_unique<Page>(frame);
    page->AttachWindow(window_);
    page->Create();
    RoutePage();
    if (prepare) prepare(*page);
    Pump();
  }
  // Drops the page, then the screen.
  void StopScreen() {
    screen_.Unroute();
    page.reset();
    screen_.Stop();
  }
  void Pump() const { screen_.Pump(); }

  std::optional<marivel_test::TempRegistry> registry_;
  PageScreen screen_;
  bool started_ = false;
  plat::HWND window_ = nullptr;
  std::unique_ptr<CConfig> config_;
  Frame frame;
  std::unique_ptr<Page> page;

 private:
  // Which of the frame window's messages the page gets; paint and timers.
  virtual void RoutePage() { screen_.Route(page.get()); }
};

}  // namespace test_support
