#pragma once

// The display fixture of the lcdui tests, which share the one display of
// the process when the program runs whole: every test starts with nothing
// shown, no request, the application in the foreground and no serial call
// waiting, and leaves the display so.

#include "DisplayFixture.h"
#include "HALDisplayable.h"
#include "HALEvents.h"
#include "VMSynchronized.h"
#include "javax_microedition_lcdui_Display.h"

class FreshDisplayFixture : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    resetDisplay();
  }
  void TearDown() override { resetDisplay(); }

 private:
  void resetDisplay() {
    HAL_runSerialCalls();
    // The platform shows nothing: the display hides what it showed, and the
    // main window (when a test made one) keeps no displayable's record.
    HAL_setCurrentDisplayable(nullptr);
    {
      VMSynchronized guard(javax::microedition::lcdui::Display::stateLock());
      display->requested = nullptr;
      display->hasRequest = 0;
    }
    raise(HAL_EVENT_RESUME, {});
  }
};
