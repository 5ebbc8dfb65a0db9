#pragma once

// The VM with a main window of the default 240 x 320 screen, events
// delivered to the display as in the program: the set-up of the benchmarks
// that run a canvas on a real screen buffer.

#include "HALCallbacks.h"
#include "HALEvents.h"
#include "HALProperties.h"
#include "HALShell.h"
#include "HALWindow.h"
#include "VMTestEnv.h"

namespace benchplatform {

// Starts it once; later calls do nothing.
inline void startWithMainWindow() {
  static const bool started = [] {
    VMTestEnv::start();
    VMCallbacks table = *HAL_getVMCallbacks();
    table.broadcastEvent = HAL_broadcastEvent;
    HAL_setVMCallbacks(&table);
    HAL_createEventRegistry();
    HAL_loadProperties();
    HAL_createMainWindow(nullptr, 1);
    return true;
  }();
  (void)started;
}

// Dispatches the messages posted to the main window, as the main loop
// does: a canvas's full-screen switch asked for off the main thread arrives
// so.
inline void pumpMessages() {
  ce::MSG msg;
  while (ce::PeekMessageW(&msg, HAL_getMainWindow(), 0, 0, ce::PM_REMOVE)) HAL_dispatchMessage(&msg);
}

}  // namespace benchplatform
