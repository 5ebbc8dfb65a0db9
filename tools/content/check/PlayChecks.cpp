#include "PlayChecks.h"

#include <algorithm>
#include <random>

namespace content::check {

namespace {

using gamecontent::Tap;
using gamecontent::TapRegion;

std::string levelName(int n) { return "level " + std::to_string(n / 5 + 1) + "-" + std::to_string(n % 5 + 1); }
std::string tierName(int tier) { return "tier " + std::to_string(tier); }

bool isDrop(const Tap& t) { return t.region == TapRegion::ADrop || t.region == TapRegion::BDrop; }

bool wins(LevelPlay& play, int n, int tier, const std::vector<Tap>& taps, int frames) {
  return play.play(n, tier, taps, false, frames).completed;
}

class Judge {
 public:
  Judge(LevelPlay& play, const std::filesystem::path& game) : play_(play), game_(game) {}

  std::vector<PlayProblem> run() {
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
      const PlayRun run = play_.play(n, tier, {}, true, frames);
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
      if (std::none_of(taps.begin(), taps.end(), isDrop)) continue;
      const PlayRun with = play_.play(n, 0, taps);
      taps.erase(std::remove_if(taps.begin(), taps.end(), isDrop), taps.end());
      const PlayRun without = play_.play(n, 0, taps);
      if (!without.completed || without.gathered < with.gathered) return;
    }
    problem(first, "group " + std::to_string(g + 1) + ": no level needs a drop (no solution without its drops "
                   "fails or gathers fewer items)");
  }

  void checkSkill(int tier) {
    std::vector<int> rhythmWon;
    for (int n = 0; n < kLevels; ++n) {
      const int frames = framesFor(game_, n);
      if (n > 0 && wins(play_, n, tier, {}, frames)) problem(n, levelName(n) + ", " + tierName(tier) + ": won without input");
      for (int period : kRhythms) {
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

namespace {

// Won at tier 0 with the taps: the end reached, nobody hit, held back or
// knocked out, no item passed, all items gathered.
bool wonClean(LevelPlay& play, int n, const std::vector<Tap>& taps) {
  const PlayRun run = play.play(n, 0, taps, true);
  return run.completed && run.firstTrouble() == 0 && run.gathered >= kLevelItems;
}

// How far tap i can move by `step` (-1 or 1), at most `most` frames.
int reach(LevelPlay& play, int n, const std::vector<Tap>& taps, size_t i, int step, int most) {
  int reached = 0;
  std::vector<Tap> moved = taps;
  for (int d = 1; d <= most; ++d) {
    const int frame = taps[i].frame + step * d;
    if (frame < kFirstTapFrame) break;
    const bool held = std::any_of(taps.begin(), taps.end(), [frame](const Tap& t) { return t.frame == frame; });
    if (held) continue;
    moved[i].frame = frame;
    if (!wonClean(play, n, moved)) break;
    reached = d;
  }
  return reached;
}

}  // namespace

TapWindow tapWindow(LevelPlay& play, int n, const std::vector<Tap>& taps, size_t i, int enough) {
  TapWindow w;
  w.early = reach(play, n, taps, i, -1, enough);
  w.late = reach(play, n, taps, i, 1, enough - w.early);
  return w;
}

NarrowestTap narrowestWindow(LevelPlay& play, int n, const std::vector<Tap>& taps, int enough) {
  NarrowestTap narrowest{enough + 1, -1};
  for (size_t i = 0; i < taps.size(); ++i) {
    const int width = tapWindow(play, n, taps, i, narrowest.width - 1).width();
    if (width < narrowest.width) narrowest = {width, static_cast<int>(i)};
  }
  return narrowest;
}

int reactionFrames(int tier) {
  constexpr int kFrameMs = 40;
  const int ms = 3000 - 250 * tier;
  return (ms + kFrameMs - 1) / kFrameMs;
}

int framesFor(const std::filesystem::path& game, int n) {
  const gamecontent::LevelSource s = gamecontent::readLevelSource(gamecontent::levelSourcePath(game, n));
  return s.columns * playtables::kCell / 5 + 100;
}

std::vector<Tap> rhythmTaps(int period, int frames) {
  std::vector<Tap> taps;
  for (int f = 1, k = 0; f <= frames; f += period, ++k) taps.push_back({f, k % 2 ? TapRegion::BJump : TapRegion::AJump});
  return taps;
}

std::vector<Tap> randomTaps(unsigned seed, int frames) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> percent(0, 99), region(0, 3);
  std::vector<Tap> taps;
  for (int f = 1; f <= frames; ++f) {
    if (percent(random) < 6) taps.push_back({f, static_cast<TapRegion>(region(random))});
  }
  return taps;
}

}  // namespace content::check
