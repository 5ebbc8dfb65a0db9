#pragma once

// One step of the fast tap-window scan (PlayChecks.h, tapWindows): some
// taps of a solution, each moved by the same number of frames the same
// way, tried in one watched run and told apart by each lane's state; and
// what becomes of a move that such a run could not judge.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "LevelPlay.h"

namespace content::check {

// Frames of a lane's state equal to the solution's run after which a
// moved tap counts as passed.
inline constexpr int kRejoinFrames = 10;

// What a batch run tells of one move. Untried: the run ended before the
// move began. Unsure: it cannot be told apart from the others (its lane
// had not come back, or it met trouble when another move begun by then
// had not passed before it began); try it alone. Doubted: it came back,
// but a lane strayed later; play it alone, the whole level.
enum class MoveOutcome { Untried, Passed, Failed, Unsure, Doubted };

// Two taps' moves are told apart when each lane's state comes back to the
// solution run's before that lane's next moved tap; the two lanes' moves
// may be under way at once. A move counts as passed once its lane has been
// the solution run's for kRejoinFrames frames; the run is watched to its
// end all the same, so that a lane that strays after its move passed is
// still seen. A move whose lane has not come back before the lane's next
// move begins is Unsure. Trouble in its lane while it is under way fails it
// only if every other move begun by the frame of the trouble had passed
// before the frame it began in (none was under way from then to the
// trouble); else it is Unsure, as a move of the other lane may have caused
// it: the flyer of 4-5 and 5-5 carries a difference from one half of the
// map to the other some 40 frames after the tap. A lane that strays or
// meets trouble with no move of its own under way (none begun, or its last
// one passed) shows that some move left a difference behind, one the digest
// missed or one that reached the other lane: it ends the run, every move
// still open is Unsure and every pass so far Doubted. A difference that
// reaches a lane while that lane's own move is under way is taken for that
// move's: a pass rests on it (proving each pass as a failure is proved,
// alone in its run, would play about three times as many frames).
class TapMoveBatch {
 public:
  // A run of the level with the taps, the watch seeing each frame (as
  // LevelPlay::watch plays it).
  using WatchedRun =
      std::function<PlayRun(const std::vector<gamecontent::Tap>& taps, const LevelPlay::FrameWatch& watch)>;

  // The taps with those at the indices `moved` shifted by `shift` frames;
  // `solution` holds the solution run's lane digests by frame.
  TapMoveBatch(const std::vector<gamecontent::Tap>& taps, const std::vector<size_t>& moved, int shift,
               const std::vector<std::array<uint64_t, 2>>& solution);

  // The outcome of each move, in the order of `moved`.
  std::vector<MoveOutcome> run(const WatchedRun& play);

 private:
  struct Segment {
    int lane, start, done;  // the first frame that differs, the later tap frame
  };
  int current(int lane, int f) const;
  bool alone(size_t k, int f) const;
  bool see(int f, const uint64_t (&lanes)[2]);
  bool stop();
  bool drift();

  std::vector<gamecontent::Tap> taps_;
  const std::vector<std::array<uint64_t, 2>>& solution_;
  std::vector<Segment> segments_;
  std::vector<MoveOutcome> outcome_;
  std::vector<int> eq_;        // frames each move's lane has been the solution's since
  std::vector<int> passedAt_;  // the frame each passed move passed in
  bool stopped_ = false;
};

// The lane of a tap: 0 for object A's, 1 for object B's.
int tapLane(const gamecontent::Tap& t);

// Runs of level n with the taps, as LevelPlay::watch plays them.
TapMoveBatch::WatchedRun levelRuns(LevelPlay& play, int n);

// What moving tap i of level n by `shift` comes to when its batch run told
// `told` of it: Unsure is tried alone, and played whole if its lanes still
// cannot tell it (`drifts` is set then); Doubted is played whole; the
// others stand.
MoveOutcome settleMove(LevelPlay& play, int n, const std::vector<gamecontent::Tap>& taps, size_t i, int shift,
                       const std::vector<std::array<uint64_t, 2>>& solution, MoveOutcome told, bool& drifts);

}  // namespace content::check
