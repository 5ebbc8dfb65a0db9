// A batch of moved taps told apart by scripted runs: each lane's digest
// is the solution run's but in the frames a case makes it stray, and a
// case may give a lane trouble. A move whose lane came back counts as
// passed only while no lane strays after it; trouble fails a move only if
// every other move begun by then had passed before it began.

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "PlayChecks.h"
#include "TapMoveBatch.h"

namespace gamecontenttest {
namespace {

using content::check::MoveOutcome;
using content::check::PlayRun;
using content::check::TapMoveBatch;
using gamecontent::Tap;
using gamecontent::TapRegion;

constexpr int kFrames = 300;
constexpr int kShift = 2;

// Frames [from, to] in which a lane's state differs from the solution's.
struct Stray {
  int lane, from, to;
};

struct Case {
  const char* what;
  std::vector<size_t> moved;  // indices into taps()
  std::vector<Stray> strays;
  int troubleLane;  // -1 for none
  int troubleFrame;
  std::vector<MoveOutcome> expected;
};

// Lane A's taps in frames 100 and 250, lane B's in 150.
std::vector<Tap> taps() { return {{100, TapRegion::AJump}, {150, TapRegion::BJump}, {250, TapRegion::AJump}}; }

std::vector<std::array<uint64_t, 2>> solutionDigests() {
  std::vector<std::array<uint64_t, 2>> digests;
  for (uint64_t f = 0; f <= kFrames; ++f) digests.push_back({2 * f, 2 * f + 1});
  return digests;
}

// A run as the level player makes it: trouble ends it before the watch
// sees that frame; it is won when it reaches its last frame.
PlayRun scriptedRun(const Case& c, const std::vector<std::array<uint64_t, 2>>& solution,
                    const content::check::LevelPlay::FrameWatch& watch) {
  PlayRun run;
  for (int f = 1; f <= kFrames; ++f) {
    run.frames = f;
    if (f == c.troubleFrame) {
      run.trouble[c.troubleLane] = f;
      return run;
    }
    uint64_t lanes[2] = {solution[f][0], solution[f][1]};
    for (const Stray& s : c.strays)
      if (f >= s.from && f <= s.to) lanes[s.lane] ^= 0x5a5a;
    if (!watch(f, lanes)) return run;
  }
  run.completed = true;
  run.gathered = content::check::kLevelItems;
  return run;
}

std::string name(MoveOutcome o) {
  static const char* const names[] = {"Untried", "Passed", "Failed", "Unsure", "Doubted"};
  return names[static_cast<int>(o)];
}

// Runs the batch of each case and checks its outcomes.
void expectOutcomes(const Case* begin, const Case* end) {
  const std::vector<std::array<uint64_t, 2>> solution = solutionDigests();
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->what);
    TapMoveBatch batch(taps(), c->moved, kShift, solution);
    const std::vector<MoveOutcome> out =
        batch.run([&](const std::vector<Tap>& moved, const content::check::LevelPlay::FrameWatch& watch) {
          for (size_t k = 0; k < c->moved.size(); ++k)
            EXPECT_EQ(moved[c->moved[k]].frame, taps()[c->moved[k]].frame + kShift);
          return scriptedRun(*c, solution, watch);
        });
    ASSERT_EQ(out.size(), c->expected.size());
    for (size_t k = 0; k < out.size(); ++k) EXPECT_EQ(name(out[k]), name(c->expected[k])) << "move " << k;
  }
}

constexpr MoveOutcome kUntried = MoveOutcome::Untried, kPassed = MoveOutcome::Passed, kFailed = MoveOutcome::Failed,
                      kUnsure = MoveOutcome::Unsure, kDoubted = MoveOutcome::Doubted;

TEST(TapMoveBatch, CountsAPassOnlyWhileNoLaneStraysAfterIt) {
  const Case cases[] = {
      {"both lanes come back and stay", {0, 1}, {{0, 100, 110}, {1, 150, 160}}, -1, 0, {kPassed, kPassed}},
      {"A matches ten frames, then strays", {0, 2}, {{0, 100, 110}, {0, 140, 145}}, -1, 0, {kDoubted, kUntried}},
      {"A matches, then meets trouble unchanged", {0, 2}, {{0, 100, 110}}, 0, 135, {kDoubted, kUntried}},
      {"B came back; A strays with no move of its own", {1, 2}, {{1, 150, 160}, {0, 200, 205}}, -1, 0,
       {kDoubted, kUntried}},
      {"B came back; A meets trouble with no move", {1, 2}, {{1, 150, 160}}, 0, 200, {kDoubted, kUntried}},
      {"trouble while the move is under way", {0, 2}, {{0, 100, 110}}, 0, 105, {kFailed, kUntried}},
      {"both came back; A strays once every move is told", {0, 1}, {{0, 100, 110}, {1, 150, 160}, {0, 280, 285}},
       -1, 0, {kDoubted, kDoubted}},
      {"both came back; B meets trouble near the end", {0, 1}, {{0, 100, 110}, {1, 150, 160}}, 1, 290,
       {kDoubted, kDoubted}},
  };
  expectOutcomes(std::begin(cases), std::end(cases));
}

// A move of the other lane under way may reach this one (the flyer of 4-5
// and 5-5 carries a difference across the halves of the map): trouble in
// a lane fails its move only if every other move begun had passed before
// it began; else the move is tried alone.
TEST(TapMoveBatch, CountsAFailureOnlyForAMoveAloneInItsRun) {
  const Case cases[] = {
      {"B meets trouble while A's move is under way", {0, 1}, {{0, 100, 160}, {1, 150, 155}}, 1, 158,
       {kUnsure, kUnsure}},
      {"A meets trouble after B's move began", {0, 1}, {{0, 100, 160}, {1, 150, 155}}, 0, 158, {kUnsure, kUnsure}},
      {"B meets trouble; A passed after B's move began", {0, 1}, {{0, 100, 145}, {1, 150, 155}}, 1, 158,
       {kPassed, kUnsure}},
      {"B meets trouble; A passed before B's move began", {0, 1}, {{0, 100, 110}, {1, 150, 155}}, 1, 158,
       {kPassed, kFailed}},
      {"A meets trouble before B's move begins", {0, 1}, {{0, 100, 110}}, 0, 105, {kFailed, kUntried}},
  };
  expectOutcomes(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace gamecontenttest
