#include "TapMoveBatch.h"

#include <algorithm>

#include "PlayChecks.h"

namespace content::check {

using gamecontent::Tap;
using gamecontent::TapRegion;

int tapLane(const Tap& t) { return t.region == TapRegion::AJump || t.region == TapRegion::ADrop ? 0 : 1; }

TapMoveBatch::WatchedRun levelRuns(LevelPlay& play, int n) {
  return [&play, n](const std::vector<Tap>& taps, const LevelPlay::FrameWatch& watch) {
    return play.watch(n, taps, watch);
  };
}

MoveOutcome settleMove(LevelPlay& play, int n, const std::vector<Tap>& taps, size_t i, int shift,
                       const std::vector<std::array<uint64_t, 2>>& solution, MoveOutcome told, bool& drifts) {
  MoveOutcome o = told;
  if (o == MoveOutcome::Unsure) {
    o = TapMoveBatch(taps, {i}, shift, solution).run(levelRuns(play, n))[0];
    if (o == MoveOutcome::Unsure || o == MoveOutcome::Doubted) drifts = true;
  }
  if (o == MoveOutcome::Unsure || o == MoveOutcome::Doubted) {
    std::vector<Tap> alone = taps;
    alone[i].frame += shift;
    o = wonClean(play.play(n, 0, alone, true)) ? MoveOutcome::Passed : MoveOutcome::Failed;
  }
  return o;
}

TapMoveBatch::TapMoveBatch(const std::vector<Tap>& taps, const std::vector<size_t>& moved, int shift,
                           const std::vector<std::array<uint64_t, 2>>& solution)
    : taps_(taps),
      solution_(solution),
      outcome_(moved.size(), MoveOutcome::Untried),
      eq_(moved.size(), 0),
      passedAt_(moved.size(), 0) {
  for (size_t i : moved) {
    const Tap& t = taps[i];
    const int to = t.frame + shift;
    taps_[i].frame = to;
    segments_.push_back({tapLane(t), std::min(t.frame, to), std::max(t.frame, to)});
  }
}

std::vector<MoveOutcome> TapMoveBatch::run(const WatchedRun& play) {
  const PlayRun run = play(taps_, [this](int f, const uint64_t (&lanes)[2]) { return see(f, lanes); });
  for (int lane = 0; lane < 2; ++lane) {
    // Trouble with no move of the lane under way: the lane strayed.
    const int k = run.trouble[lane] ? current(lane, run.trouble[lane]) : -1;
    if (run.trouble[lane] != 0 && (k < 0 || outcome_[k] == MoveOutcome::Passed)) drift();
  }
  for (size_t k = 0; k < segments_.size(); ++k) {
    if (outcome_[k] != MoveOutcome::Untried || segments_[k].start > run.frames) continue;
    const int trouble = run.trouble[segments_[k].lane];
    if (stopped_) {
      outcome_[k] = MoveOutcome::Unsure;
    } else if (trouble != 0) {
      const bool own = current(segments_[k].lane, trouble) == static_cast<int>(k) && alone(k, trouble);
      outcome_[k] = own ? MoveOutcome::Failed : MoveOutcome::Unsure;
    } else if (run.firstTrouble() != 0) {
      outcome_[k] = MoveOutcome::Unsure;  // the other lane's trouble ended the run
    } else {
      outcome_[k] = wonClean(run) ? MoveOutcome::Passed : MoveOutcome::Unsure;
    }
  }
  return outcome_;
}

// The last move of the lane under way in frame f; -1 for none.
int TapMoveBatch::current(int lane, int f) const {
  int k = -1;
  for (size_t i = 0; i < segments_.size(); ++i)
    if (segments_[i].lane == lane && segments_[i].start <= f) k = static_cast<int>(i);
  return k;
}

// Whether move k was the only one under way from the frame before it
// began to frame f: every other one had passed by then or begins after f.
// Then every lane was the solution run's when it began (a lane that strays
// with no move under way ends the run), and what follows is its own doing.
bool TapMoveBatch::alone(size_t k, int f) const {
  for (size_t i = 0; i < segments_.size(); ++i) {
    if (i == k || segments_[i].start > f) continue;
    if (outcome_[i] != MoveOutcome::Passed || passedAt_[i] >= segments_[k].start) return false;
  }
  return true;
}

bool TapMoveBatch::see(int f, const uint64_t (&lanes)[2]) {
  for (int lane = 0; lane < 2; ++lane) {
    const bool same = static_cast<size_t>(f) < solution_.size() && lanes[lane] == solution_[f][lane];
    const int k = current(lane, f);
    // A later move of the lane has begun before an earlier one came back.
    for (int i = 0; i < k; ++i) {
      if (segments_[i].lane == lane && outcome_[i] == MoveOutcome::Untried) return stop();
    }
    if (k >= 0 && outcome_[k] == MoveOutcome::Untried) {
      if (f > segments_[k].done) eq_[k] = same ? eq_[k] + 1 : 0;
      if (eq_[k] >= kRejoinFrames) {
        outcome_[k] = MoveOutcome::Passed;
        passedAt_[k] = f;
      }
    } else if (!same) {
      return drift();
    }
  }
  // Watched to the end even once every move is told: a pass holds only if
  // no lane strays from the solution run after it.
  return true;
}

bool TapMoveBatch::stop() {
  stopped_ = true;
  return false;
}

// Which move left the difference cannot be told: every pass is doubted.
bool TapMoveBatch::drift() {
  std::replace(outcome_.begin(), outcome_.end(), MoveOutcome::Passed, MoveOutcome::Doubted);
  return stop();
}

}  // namespace content::check
