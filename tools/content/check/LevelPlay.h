#pragma once

// The built levels played in process by the game's own objects: the
// resource folder the program directory points at, the game canvas and
// controller, and the play scene's per-frame
// rules around the real main objects and barriers (the forward step of 5
// pixels a 40 ms frame, the taps of a solution, the camera with its
// catch-up rule and its end-of-map test, the objects' ticks), so that a
// level's solution can be checked, and planned, before the play scene
// runs it. The pick-ups are made as the play scene makes them, and an item
// that a runner passes without taking it counts as trouble.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PlayLevels.h"
#include "PlayTables.h"
#include "main_CommonCanvas.h"
#include "main_Main.h"
#include "ui_LevelLoader.h"

namespace content::check {

// The number of levels.
inline constexpr int kLevels = playtables::kGroups * playtables::kStages;

// A player has one stylus: it makes one tap a frame, and the tap for
// playing frame f in frame f - 1, after the frame that entered the playing
// state. So a solution's taps lie in frames from kFirstTapFrame on, each
// later than the one before it.
inline constexpr int kFirstTapFrame = 2;
// The index of the first tap of `taps` that one stylus cannot make after
// those before it; -1 when it can make them all.
int unplayableTap(const std::vector<gamecontent::Tap>& taps);

// What became of the runners, frame by frame.
struct PlayRun {
  bool completed = false;  // both runners passed the map's right end
  int frames = 0;          // playing frames run
  // The first frame in which each runner (0 object A, 1 object B) was hit,
  // pushed back by something solid, died, or passed an item of its lane
  // without taking it; 0 for none.
  int trouble[2] = {0, 0};
  std::string what[2];
  int troubleX[2] = {0, 0};  // where each runner was then
  int livesLeft[2] = {0, 0};
  int gathered = 0;  // items taken (the play counter)
  int items = 0;     // items the level holds
  int firstTrouble() const;  // the earlier of the two, 0 for none
};

class LevelPlay {
 public:
  // Needs a running VM on the calling thread (VMTestEnv::start()) and the
  // program directory pointing at a folder whose rsc/ holds the game's
  // packs. One at a time: the game's controller and objects are global.
  LevelPlay();
  ~LevelPlay();
  LevelPlay(const LevelPlay&) = delete;
  LevelPlay& operator=(const LevelPlay&) = delete;

  // Plays level n at a tier with the taps, until both runners pass the end,
  // a runner is knocked out, or `maxFrames`; with `stopAtTrouble`, stops
  // at the first trouble. With `solo` 0 or 1 only that runner's knock-out
  // ends the round.
  PlayRun play(int level, int tier, const std::vector<gamecontent::Tap>& taps, bool stopAtTrouble = false,
               int maxFrames = 3000, int solo = -1);
  // What a watch sees after each playing frame of a run: the frame and,
  // for each lane, a digest of what tells two runs apart there (its
  // runner, the barriers in its half of the map with their animation
  // steps, its pick-ups). Returning false ends the run there.
  using FrameWatch = std::function<bool(int frame, const uint64_t (&lanes)[2])>;
  // As play() at tier 0, stopping at the first trouble unless told not
  // to, with a watch.
  PlayRun watch(int level, const std::vector<gamecontent::Tap>& taps, const FrameWatch& watch,
                bool stopAtTrouble = true);
  // Level n loaded through the controller's level loader, afresh.
  VMPtr<ui::LevelLoader> load(int level);
  // A solution found by trying jumps (and drops for a missed item) before
  // each trouble, in the middle of the free frames that clear it (one tap
  // a frame, from kFirstTapFrame on); empty with
  // `ok` false when none is found.
  std::vector<gamecontent::Tap> plan(int level, bool& ok);
  // What the last plan that failed could not clear.
  const std::string& planFailure() const { return failure_; }

 private:
  std::vector<gamecontent::Tap> clearingTaps(int level, const std::vector<gamecontent::Tap>& taps, const PlayRun& run,
                                            int r, gamecontent::TapRegion region);
  PlayRun playRound(int level, int tier, const std::vector<gamecontent::Tap>& taps, bool stopAtTrouble, int maxFrames,
                    int solo);

  VMPtr<main::CommonCanvas> canvas_;
  VMPtr<main::Main> controller_;
  std::string failure_;
  const FrameWatch* watch_ = nullptr;
};

}  // namespace content::check
