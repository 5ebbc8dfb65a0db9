#pragma once

// The start of every in-process game test. A whole run of this program
// shares one VM, so a test would otherwise start where the one before it
// stopped: with its controller, scene manager, saved progress and key
// regions still in the statics, or with the display class made before
// there was an event registry to listen to.

namespace gametest {

class GameProcess {
 public:
  // The VM started and the event registry made (as the VM's own start-up
  // makes it before any class: the display joins it when first used, by
  // whichever test); the game's statics and the touch input's state as a
  // new process has them. True, for use in member initialisers.
  static bool begin();
  // The main window a test opened goes, with its single-instance lock:
  // canvases made later take no size from it (0 x 0, as in a process
  // that never opened one), and the next test's window may take the same
  // name.
  static void closeMainWindow();
};

}  // namespace gametest
