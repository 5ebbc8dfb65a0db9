#pragma once

// The game's levels played to judge them (docs/content.md, "What the
// checker enforces"), at tiers 0 and 4 with the game's own objects:
// - every level's solution plays it to its end gathering 15 items, with
//   taps one stylus can make (unplayableTap);
// - every group has a level whose solution, with its drops taken out,
//   fails or gathers fewer items;
// - no input wins no level after the first; a steady rhythm of alternate
//   jumps of objects A and B, every 6, 8 or 10 frames, wins at most 3
//   levels; random taps (6 % a frame, 20 seeds) win none of the last 10;
// - every level, at every tier, gives a new player time to react: its
//   solution taps nothing and its no-input run meets no trouble in the
//   first reactionFrames(tier) playing frames.
// The tap windows (tapWindows) are measured by the level tests, not in the
// build: they play each level some thousand times.

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "LevelPlay.h"

namespace content::check {

inline constexpr int kLevelItems = 15;
inline constexpr int kPlayTiers[] = {0, 4};
inline constexpr int kRhythms[] = {6, 8, 10};
inline constexpr int kMostRhythmWins = 3;
inline constexpr int kRandomSeeds = 20;
inline constexpr int kFirstNoRandomWin = kLevels - 10;

// The playing frames at the start of a level in which no input is needed
// and nothing can end the level: three seconds at tier 0, a quarter of a
// second less each tier, two seconds at tier 4 (75, 69, 63, 57 and 50
// frames of gamerules::kFrameMs, rounded up).
int reactionFrames(int tier);

// How much room a player has for each tap, at tier 0: the frames a tap
// of the solution may come earlier and later, the other taps held, and the
// level still be won (its end reached without trouble, every item
// gathered). The narrowest tap of a level is at least kLeastWindow of its
// group wide (kFirstLevelWindow on 1-1), and no group's narrowest is wider
// than the group's before: the timing tightens land by land.
inline constexpr int kLeastWindow[] = {10, 8, 6, 4, 4};
inline constexpr int kFirstLevelWindow = 12;
static_assert(std::size(kLeastWindow) == playtables::kGroups);

// Won at tier 0: the end reached, nobody hit, held back or knocked out,
// no item passed, all kLevelItems gathered.
bool wonClean(const PlayRun& run);

struct TapWindow {
  int early = 0;  // frames earlier that still win, as a distance
  int late = 0;
  // tapWindows only: a move of the tap, tried alone, made a lane stray
  // where its lane's state cannot account for it (the other lane, or its
  // own after it came back), and was played whole.
  bool drifts = false;
  int width() const { return early + late + 1; }
};

// The windows of the taps of level n. A tap may pass its neighbours; a
// frame another tap holds is skipped (one tap a frame) and so are frames
// before kFirstTapFrame. Each tap is scanned only until its window is
// wider than `enough` frames. Taps far enough apart are moved in one run
// (TapMoveBatch.h), each told passed once its lane's state has been the
// solution run's for kRejoinFrames frames, and failed by trouble in its
// lane while it is under way only if every other move begun by the frame
// of the trouble had passed before the frame it began in. A move the run
// cannot judge is tried alone, and played whole if it still cannot be
// told; one whose pass a lane that strays later puts in doubt is played
// whole.
std::vector<TapWindow> tapWindows(LevelPlay& play, int n, const std::vector<gamecontent::Tap>& taps, int enough);

// The same windows found the plain way, the reference that tapWindows is
// tested against: one tap moved at a time, one frame further each run,
// the other taps at their frames, the level played whole every time.
std::vector<TapWindow> tapWindowsOneAtATime(LevelPlay& play, int n, const std::vector<gamecontent::Tap>& taps,
                                            int enough);
// The window of tap i alone found so, for a solution that wins.
TapWindow tapWindowOneAtATime(LevelPlay& play, int n, const std::vector<gamecontent::Tap>& taps, size_t i,
                              int enough);

// The narrowest window of the taps of level n and its tap's index, when
// some tap's window is at most `enough` frames wide; else enough + 1 and
// -1.
struct NarrowestTap {
  int width = 0;
  int tap = -1;
};
NarrowestTap narrowestWindow(LevelPlay& play, int n, const std::vector<gamecontent::Tap>& taps, int enough);

// One problem of the levels: the level it is about (0 to 24) and what.
struct PlayProblem {
  int level = 0;
  std::string text;
};

// Plays the levels built into the program directory's rsc/ with the
// solutions beside their sources under `game` (levels/level-NN.solution).
std::vector<PlayProblem> levelPlayProblems(LevelPlay& play, const std::filesystem::path& game);

// Frames a run of level n may take: the source map's width at 5 pixels a
// frame and a margin (a runner held back by a block stays so).
int framesFor(const std::filesystem::path& game, int n);
// A jump every `period` frames, objects A and B by turns.
std::vector<gamecontent::Tap> rhythmTaps(int period, int frames);
// In each frame, with a chance of 6 %, a tap on one of the four regions.
std::vector<gamecontent::Tap> randomTaps(unsigned seed, int frames);

}  // namespace content::check
