// The real program with a MIDlet that draws shapes, an image and text
// through Graphics into a screen buffer (jme_graphics_app), run as a child
// process: headless, where the recorded frames must equal the buffer, and
// with the SDL2 window (on SDL's dummy driver in CI), where they are shown.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "AppProcess.h"

namespace {

const std::string kGraphicsApp = std::string(JME_BINARY_DIR) + "/jme_graphics_app";

std::string properties() {
  return "MIDlet-Name: graphics-" + std::to_string(getpid()) +
         "\nMIDlet-1: Graphics, /icon.png, graphicstest.GraphicsMIDlet\n";
}

// The frame flushed on the main thread and the one flushed from a Java
// thread: headless they equal the buffer ("ok"), in the window they are
// shown ("shown").
TEST(GraphicsApp, FramesFlushedOnTheMainThreadAndFromAJavaThreadAreShownExactly) {
  for (const bool sdl : {false, true}) {
    SCOPED_TRACE(sdl ? "SDL2 window" : "headless");
    const std::string outcome = sdl ? " shown" : " ok";
    AppProcess app(kGraphicsApp, properties());
    app.start(nullptr, sdl);
    EXPECT_EQ(app.readLine(), "main-frame" + outcome);
    EXPECT_EQ(app.readLine(), "thread-frame" + outcome);
    app.send("close");
    EXPECT_EQ(app.readLine(), "destroyApp");
    EXPECT_EQ(app.wait(), 0);
  }
}

}  // namespace
