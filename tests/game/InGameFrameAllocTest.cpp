// The warm play frame (the controller's update and paint while a level
// plays) takes nothing from the heap: the objects move, the cameras
// follow, landscapes animate, barriers walk and fly, a tap makes a jump
// and pick-ups are gathered into the counter, all without allocating.
// Throwers are left out: each throw makes a new object by design.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaySceneEnv.h"
#include "VMContext.h"
#include "VMHeap.h"
#include "main_Main.h"
#include "javax_microedition_lcdui_Graphics.h"
#include "javax_microedition_lcdui_Image.h"

namespace gametest {
namespace {

using playscene::SceneLevel;
using playscene::sceneLevel;
using scene::maingame::InGame;
using scene::maingame::InGameObject;

constexpr int32_t kWarmFrames = 20;
constexpr int32_t kMeasuredFrames = 50;

// A long level with every kind of record the frame handles but throwers;
// the objects start at x 32 and step 5 pixels a frame, so the items lie
// on the way of the measured frames.
SceneLevel busyLevel() {
  SceneLevel l;
  l.columns = 200;
  l.itemX = {60, 220, 300, 330};
  l.barrierType = 0;
  l.barriers = {{140, 1}, {260, 2}, {380, 4}, {420, 6}};
  l.landscape = {{100, 50, 0}, {200, 60, 1}, {330, 40, 2}};
  l.landscapeB = {{150, 240, 0}, {260, 250, 1}};
  return l;
}

// What a run of frames did: the frames in which the heap grew or a
// collection ran, with the bytes taken, and the jumps runner A began.
struct FrameRun {
  std::string allocating;
  int32_t jumps = 0;
};

// Runs `frames` frames, each the controller's update and its paint; a tap
// on runner A's jump region is pressed in each frame of `tapFrames` and
// released in the next. The paint places the game area on the canvas
// (Main's offsets), so the tap is made where the area shows it.
FrameRun runFrames(PlaySceneEnv& env, const VMPtr<javax::microedition::lcdui::Graphics>& g, int32_t frames,
                   const std::vector<int32_t>& tapFrames) {
  FrameRun run;
  VMPtr<InGameObject> a = env.scene()->objectA;
  for (int32_t f = 0; f < frames; ++f) {
    const uint64_t before = _VM_heapState().allocated.load();
    const uint64_t collections = _VM_vm->collectionCount;
    const int32_t x = playscene::kJumpABox[0] + 2 + main::Main::offsetX;
    const int32_t y = playscene::kJumpABox[1] + 2 + main::Main::offsetY;
    for (int32_t tap : tapFrames) {
      if (tap == f) env.env.canvas->pointerPressed(x, y);
      if (tap + 1 == f) env.env.canvas->pointerReleased(x, y);
    }
    const int32_t stateBefore = a->getState();
    env.frame();
    env.env.controller->paint(g);
    if (a->getState() == InGameObject::kJumping && stateBefore != InGameObject::kJumping) ++run.jumps;
    const uint64_t after = _VM_heapState().allocated.load();
    if (after != before || _VM_vm->collectionCount != collections) {
      run.allocating += " frame " + std::to_string(f) + ": " + std::to_string(static_cast<int64_t>(after - before)) +
                        " bytes;";
    }
  }
  return run;
}

TEST(InGameFrameAlloc, WarmPlayFramesAllocateNothing) {
  PlaySceneEnv env(sceneLevel(busyLevel()));
  ASSERT_LT(env.start(34), 100);
  VMPtr<javax::microedition::lcdui::Image> image = javax::microedition::lcdui::Image::createImage(240, 320);
  VMPtr<javax::microedition::lcdui::Graphics> g = image->getGraphics();
  // The warm-up: the first frames make the cameras and gather the first
  // item; a tap there brings the touch state in.
  EXPECT_EQ(runFrames(env, g, kWarmFrames, {4}).jumps, 1);
  InGameObject::_VM_clinitCheck();
  const int32_t gatheredBefore = InGameObject::gathered;

  const FrameRun measured = runFrames(env, g, kMeasuredFrames, {10, 30});
  EXPECT_EQ(measured.allocating, "");

  VMPtr<InGame> s = env.scene();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->state, InGame::kPlaying);
  // The frames did what they are there for.
  EXPECT_EQ(measured.jumps, 2);
  EXPECT_GT(InGameObject::gathered, gatheredBefore);
}

}  // namespace
}  // namespace gametest
