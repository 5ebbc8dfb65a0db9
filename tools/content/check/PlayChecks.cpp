/*
 * Judges the built levels by playing them through LevelPlay, and measures how far each tap of a
 * solution can move in time with the level still won. Judge::run reads every level's solution
 * first, since later checks reuse them. It then checks that each solution can be played and wins,
 * that a level's opening frames ask nothing of the player, that each group has a level that needs
 * a drop, and that neither idle play, a steady rhythm nor random taps win too easily. The window
 * functions play the level once to record a digest of each frame, then try moving taps earlier and
 * later, in batches or one tap at a time.
 */
#include "PlayChecks.h"

#include <algorithm>
#include <array>
#include <random>

#include "TapMoveBatch.h"

namespace content::check {

namespace {

using gamecontent::Tap;
using gamecontent::TapRegion;

// Five stages a group, both counted from 1: n 7 gives "level 2-3".
std::string levelName(int n) { return "level " + std::to_string(n / 5 + 1) + "-" + std::to_string(n % 5 + 1); }
std::string tierName(int tier) { return "tier " + std::to_string(tier); }

bool isDrop(const Tap& t) { return t.region == TapRegion::ADrop || t.region == TapRegion::BDrop; }

// Plays without stopping at trouble, so a win here may include hits and missed items; only
// reaching the map's end counts.
bool wins(LevelPlay& play, int n, int tier, const std::vector<Tap>& taps, int frames) {
  return play.play(n, tier, taps, false, frames).completed;
}

class Judge {
 public:
  Judge(LevelPlay& play, const std::filesystem::path& game) : play_(play), game_(game) {}

  std::vector<PlayProblem> run() {
    // All solutions are read before any check runs, because checkSolution, checkReaction and
    // checkDrops all index solutions_ by level.
    for (int n = 0; n < kLevels; ++n) solutions_.push_back(gamecontent::readSolution(gamecontent::solutionPath(game_, n)));
    for (int n = 0; n < kLevels; ++n) checkSolution(n);
    for (int n = 0; n < kLevels; ++n) checkReaction(n);
    for (int g = 0; g < playtables::kGroups; ++g) checkDrops(g);
    for (int tier : kPlayTiers) checkSkill(tier);
    return problems_;
  }

 private:
  void problem(int n, const std::string& text) { problems_.push_back({n, text}); }

  void checkSolution(int n) {
    const std::vector<Tap>& taps = solutions_[n];
    const int bad = unplayableTap(taps);
    if (bad >= 0) {
      const Tap& t = taps[static_cast<size_t>(bad)];
      problem(n, levelName(n) + ": its tap in frame " + std::to_string(t.frame) + " (" +
                     gamecontent::regionName(t.region) + ") cannot be made by one stylus: one tap a frame, from frame " +
                     std::to_string(kFirstTapFrame) + " on, each later than the one before");
    }
    for (int tier : kPlayTiers) {
      const PlayRun run = play_.play(n, tier, solutions_[n]);
      // A run that ends but gathers fewer than kLevelItems is reported as well as one that stops
      // early; the text says "ends" or "stops after N frames" to tell the two apart.
      if (!run.completed || run.gathered < kLevelItems) {
        problem(n, levelName(n) + ", " + tierName(tier) + ": its solution " +
                       (run.completed ? "ends" : "stops after " + std::to_string(run.frames) + " frames") +
                       " with " + std::to_string(run.gathered) + " items gathered, fewer than " +
                       std::to_string(kLevelItems) + " or not at the end");
      }
    }
  }

  // The level's first frames ask nothing of a new player: its solution's
  // first tap comes after them and, played without input, nothing hits,
  // holds back or knocks out a runner in them.
  void checkReaction(int n) {
    const std::vector<Tap>& taps = solutions_[n];
    for (int tier = 0; tier < playtables::kTiers; ++tier) {
      const int frames = reactionFrames(tier);
      const std::string start = levelName(n) + ", " + tierName(tier) + ": ";
      const std::string within = " within its first " + std::to_string(frames) + " frames";
      if (!taps.empty() && taps.front().frame <= frames) {
        problem(n, start + "its solution taps in frame " + std::to_string(taps.front().frame) + within +
                       ": a new player has no time to react");
      }
      // Played without input and stopped at the first trouble, within the tier's reaction frames
      // only.
      const PlayRun run = play_.play(n, tier, {}, true, frames);
      // Names runner A only when its trouble is the earlier one (or the only one); otherwise B,
      // whose trouble is then the one firstTrouble returned.
      const int r = run.trouble[0] != 0 && run.trouble[0] == run.firstTrouble() ? 0 : 1;
      if (run.firstTrouble() != 0 && run.firstTrouble() <= frames) {
        problem(n, start + "without input, runner " + std::string(1, "AB"[r]) + " " + run.what[r] + " in frame " +
                       std::to_string(run.trouble[r]) + within);
      }
    }
  }

  // Some level of group g needs a drop: its solution without the drops
  // fails or gathers fewer items than with them.
  void checkDrops(int g) {
    const int first = g * playtables::kStages;
    for (int n = first; n < first + playtables::kStages; ++n) {
      std::vector<Tap> taps = solutions_[n];
      // Levels whose solution has no drop are skipped, so a group whose solutions hold no drop at
      // all is reported.
      if (std::none_of(taps.begin(), taps.end(), isDrop)) continue;
      const PlayRun with = play_.play(n, 0, taps);
      taps.erase(std::remove_if(taps.begin(), taps.end(), isDrop), taps.end());
      const PlayRun without = play_.play(n, 0, taps);
      // One level that fails or gathers fewer items without its drops is enough to clear the whole
      // group.
      if (!without.completed || without.gathered < with.gathered) return;
    }
    problem(first, "group " + std::to_string(g + 1) + ": no level needs a drop (no solution without its drops "
                   "fails or gathers fewer items)");
  }

  void checkSkill(int tier) {
    std::vector<int> rhythmWon;
    for (int n = 0; n < kLevels; ++n) {
      const int frames = framesFor(game_, n);
      // Level 0 is not required to need input.
      if (n > 0 && wins(play_, n, tier, {}, frames)) problem(n, levelName(n) + ", " + tierName(tier) + ": won without input");
      for (int period : kRhythms) {
        // Only the first period that wins counts, so each level is listed at most once.
        if (wins(play_, n, tier, rhythmTaps(period, frames), frames)) {
          rhythmWon.push_back(n);
          break;
        }
      }
      if (n < kFirstNoRandomWin) continue;
      for (unsigned seed = 1; seed <= kRandomSeeds; ++seed) {
        if (wins(play_, n, tier, randomTaps(seed, frames), frames)) {
          problem(n, levelName(n) + ", " + tierName(tier) + ": won by random taps (seed " + std::to_string(seed) + ")");
          break;
        }
      }
    }
    if (static_cast<int>(rhythmWon.size()) > kMostRhythmWins) {
      std::string which;
      // substr(6) strips "level ", leaving "2-3".
      for (int n : rhythmWon) which += " " + levelName(n).substr(6);
      problem(rhythmWon.back(), tierName(tier) + ": a steady rhythm of alternate jumps wins " +
                                    std::to_string(rhythmWon.size()) + " levels, more than " +
                                    std::to_string(kMostRhythmWins) + ":" + which);
    }
  }

  LevelPlay& play_;
  std::filesystem::path game_;
  std::vector<std::vector<Tap>> solutions_;
  std::vector<PlayProblem> problems_;
};

}  // namespace

std::vector<PlayProblem> levelPlayProblems(LevelPlay& play, const std::filesystem::path& game) {
  return Judge(play, game).run();
}

bool wonClean(const PlayRun& run) { return run.completed && run.firstTrouble() == 0 && run.gathered >= kLevelItems; }

namespace {

// Frames from a lane's moved tap to its next one in the same run: a jump
// (16 frames in the air), a landing and the frames to come back. Closer
// moves would mostly be played again alone, farther ones take more runs:
// 30 frames played the fewest frames of 15 to 60 tried (every tap of
// every level up to 100 frames).
constexpr int kSpacing = 20 + kRejoinFrames;

using Digests = std::vector<std::array<uint64_t, 2>>;

// The reach of every tap one way (step -1 or 1), each at most `most[i]`
// frames: the scan moves every open tap one more frame per step, in as
// few runs as the batches allow. Sets drifts[i] for a tap with a move that
// drifts.
std::vector<int> reaches(LevelPlay& play, int n, const std::vector<Tap>& taps, int step, const std::vector<int>& most,
                         const Digests& solution, std::vector<bool>& drifts) {
  std::vector<int> reached(taps.size(), 0);
  std::vector<bool> open(taps.size(), true);
  // Tests the other taps: a moved frame never equals the tap's own frame, since d is at least 1.
  const auto held = [&taps](int frame) {
    return std::any_of(taps.begin(), taps.end(), [frame](const Tap& t) { return t.frame == frame; });
  };
  for (int d = 1; std::find(open.begin(), open.end(), true) != open.end(); ++d) {
    std::vector<size_t> todo;
    for (size_t i = 0; i < taps.size(); ++i) {
      if (!open[i]) continue;
      const int frame = taps[i].frame + step * d;
      // A tap closes once its move would exceed its limit or land before the first playable frame;
      // a frame held by another tap is skipped but the tap stays open for the next d.
      if (d > most[i] || frame < kFirstTapFrame) {
        open[i] = false;
      } else if (!held(frame)) {
        todo.push_back(i);
      }
    }
    while (!todo.empty()) {
      // A batch takes a lane's taps that leave its state time to come
      // back between them; the others wait for the next batch.
      std::vector<size_t> batch, left;
      // Starting at -kSpacing lets the first tap of each lane join a batch, since every tap frame
      // is at least kFirstTapFrame.
      int last[2] = {-kSpacing, -kSpacing};
      for (size_t i : todo) {
        const int lane = tapLane(taps[i]);
        // A move's span runs from the earlier to the later of the old and new frames; the next tap
        // of the lane must start kSpacing after its end. With step 1, d 3 and a tap at frame 100,
        // the span ends at 103, so the lane's next batched tap must start at 103 + kSpacing or
        // later.
        const int start = std::min(taps[i].frame, taps[i].frame + step * d);
        if (start - last[lane] < kSpacing) {
          left.push_back(i);
          continue;
        }
        batch.push_back(i);
        last[lane] = taps[i].frame + std::max(0, step * d);
      }
      const std::vector<MoveOutcome> out = TapMoveBatch(taps, batch, step * d, solution).run(levelRuns(play, n));
      for (size_t k = 0; k < batch.size(); ++k) {
        bool drift = false;
        const MoveOutcome o = settleMove(play, n, taps, batch[k], step * d, solution, out[k], drift);
        if (drift) drifts[batch[k]] = true;
        // A passed tap stays open and is tried one frame further at the next d; reached keeps the
        // last d that passed.
        if (o == MoveOutcome::Passed) reached[batch[k]] = d;
        if (o == MoveOutcome::Failed) open[batch[k]] = false;
        // Untried moves go back into the queue and are run again at the same d in a later batch.
        if (o == MoveOutcome::Untried) left.push_back(batch[k]);
      }
      // Sorting restores the taps' order, which the lane spacing above depends on.
      std::sort(left.begin(), left.end());
      todo = left;
    }
  }
  return reached;
}

}  // namespace

std::vector<TapWindow> tapWindows(LevelPlay& play, int n, const std::vector<Tap>& taps, int enough) {
  // One placeholder entry first, so that solution[f] holds the digests of playing frame f, which
  // the watch numbers from 1.
  Digests solution(1);
  const PlayRun base = play.watch(n, taps, [&solution](int, const uint64_t (&lanes)[2]) {
    solution.push_back({lanes[0], lanes[1]});
    return true;
  });
  std::vector<TapWindow> windows(taps.size());
  // A solution that does not win cleanly gets all-default windows, with no moves tried.
  if (!wonClean(base)) return windows;
  std::vector<bool> drifts(taps.size(), false);
  const std::vector<int> early = reaches(play, n, taps, -1, std::vector<int>(taps.size(), enough), solution, drifts);
  std::vector<int> most(taps.size());
  // The late reach may only use what the early reach left: with enough 10 and an early reach of 4,
  // the tap moves at most 6 frames later.
  for (size_t i = 0; i < taps.size(); ++i) most[i] = enough - early[i];
  const std::vector<int> late = reaches(play, n, taps, 1, most, solution, drifts);
  for (size_t i = 0; i < taps.size(); ++i) windows[i] = {early[i], late[i], drifts[i]};
  return windows;
}

namespace {

// How far tap i moves by `step` (-1 or 1), at most `most` frames, the
// level still won: the tap alone moved, one frame further each run.
int reachAlone(LevelPlay& play, int n, const std::vector<Tap>& taps, size_t i, int step, int most) {
  int reached = 0;
  std::vector<Tap> moved = taps;
  for (int d = 1; d <= most; ++d) {
    const int frame = taps[i].frame + step * d;
    // Frames held by another tap are passed over without ending the scan, so reached can jump, for
    // instance from 1 to 3.
    if (frame < kFirstTapFrame) break;
    if (std::any_of(taps.begin(), taps.end(), [frame](const Tap& t) { return t.frame == frame; })) continue;
    moved[i].frame = frame;
    // Stops at the first trouble, so any hit, push-back or missed item ends the reach.
    if (!wonClean(play.play(n, 0, moved, true))) break;
    reached = d;
  }
  return reached;
}

}  // namespace

std::vector<TapWindow> tapWindowsOneAtATime(LevelPlay& play, int n, const std::vector<Tap>& taps, int enough) {
  std::vector<TapWindow> windows(taps.size());
  // Windows stay at their defaults when the unmoved solution does not win cleanly.
  if (!wonClean(play.play(n, 0, taps, true))) return windows;
  for (size_t i = 0; i < taps.size(); ++i) windows[i] = tapWindowOneAtATime(play, n, taps, i, enough);
  return windows;
}

TapWindow tapWindowOneAtATime(LevelPlay& play, int n, const std::vector<Tap>& taps, size_t i, int enough) {
  TapWindow window;
  window.early = reachAlone(play, n, taps, i, -1, enough);
  window.late = reachAlone(play, n, taps, i, 1, enough - window.early);
  return window;
}

NarrowestTap narrowestWindow(LevelPlay& play, int n, const std::vector<Tap>& taps, int enough) {
  // Starts above any width allowed by `enough`, so the index stays -1 when there are no taps or no
  // window is narrower than enough + 1; the first of equal widths wins.
  NarrowestTap narrowest{enough + 1, -1};
  const std::vector<TapWindow> windows = tapWindows(play, n, taps, enough);
  for (size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].width() < narrowest.width) narrowest = {windows[i].width(), static_cast<int>(i)};
  }
  return narrowest;
}

int reactionFrames(int tier) {
  // Reaction time shrinks by 250 ms a tier, rounded up to whole frames: at 40 ms frames, tier 0
  // gives 3000 / 40 = 75 and tier 1 gives 2750 / 40 = 68.75, so 69.
  const int ms = 3000 - 250 * tier;
  return (ms + gamerules::kFrameMs - 1) / gamerules::kFrameMs;
}

int framesFor(const std::filesystem::path& game, int n) {
  const gamecontent::LevelSource s = gamecontent::readLevelSource(gamecontent::levelSourcePath(game, n));
  // Frames to cross the map at 5 pixels a frame, plus 100 spare: 200 columns of 16-pixel cells
  // give 3200 / 5 + 100 = 740.
  return s.columns * playtables::kCell / 5 + 100;
}

std::vector<Tap> rhythmTaps(int period, int frames) {
  std::vector<Tap> taps;
  // Alternates the lanes from frame 1: period 10 over 35 frames gives A at 1, B at 11, A at 21 and
  // B at 31.
  for (int f = 1, k = 0; f <= frames; f += period, ++k) taps.push_back({f, k % 2 ? TapRegion::BJump : TapRegion::AJump});
  return taps;
}

std::vector<Tap> randomTaps(unsigned seed, int frames) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> percent(0, 99), region(0, 3);
  std::vector<Tap> taps;
  for (int f = 1; f <= frames; ++f) {
    // Each frame has a 6 in 100 chance of a tap, and each tap takes one of the four regions at
    // random.
    if (percent(random) < 6) taps.push_back({f, static_cast<TapRegion>(region(random))});
  }
  return taps;
}

}  // namespace content::check
