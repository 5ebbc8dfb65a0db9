#include "LandscapeRule.h"

#include <algorithm>
#include <map>
#include <utility>

#include "PlayTables.h"
#include "tq_AnimSet.h"

namespace content::check {

namespace {

using Ints = VMArray<int32_t>;
constexpr int kCell = playtables::kCell;

// Columns from `first` to `last`, both included.
struct Span {
  int first = 0, last = 0;
};

struct Hazard {
  Span columns;
  const char* what;
};

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The columns of `width` pixels from x (width at least 1).
Span cellsOf(int x, int width) { return {floorDiv(x, kCell), floorDiv(x + width - 1, kCell)}; }

bool meet(Span a, Span b, int margin) { return a.first <= b.last + margin && b.first - margin <= a.last; }

std::string columnsText(Span s) { return check::columnsText(s.first, s.last); }

bool isWalker(uint32_t kind) {
  for (int k : playtables::kWalkerKinds) {
    if (kind == static_cast<uint32_t>(k)) return true;
  }
  return false;
}

// The map's two lanes: each half of its rows, with its ground on the
// half's last two rows.
class Lanes {
 public:
  explicit Lanes(int rows) : laneHeight_(rows / 2 * kCell) {}
  int of(int y) const { return laneHeight_ > 0 && y >= laneHeight_ ? 1 : 0; }
  int groundTop(int lane) const { return (lane + 1) * laneHeight_ - 2 * kCell; }

 private:
  int laneHeight_;
};

// The hazards of each lane that a landscape piece must stand clear of.
std::vector<Hazard> hazardsOf(const DecodedLevel& level, const Lanes& lanes, int lane) {
  std::vector<Hazard> hazards;
  for (const LevelRecord& r : level.records) {
    if (lanes.of(r.y) != lane) continue;
    const int top = lanes.groundTop(lane);
    const playtables::Family family = playtables::familyOf(r.type);
    if (family == playtables::Family::Scaled) {
      const int width = static_cast<int>(r.fields[0]) * kCell, mode = static_cast<int>(r.fields[2]);
      const int unit = mode == playtables::kDeadly ? playtables::kDeadlyUnit : kCell;
      const int bottom = r.y + static_cast<int>(r.fields[1]) * unit;
      if (width <= 0 || bottom < top) continue;
      if (mode == playtables::kDeadly) {
        hazards.push_back({cellsOf(r.x, width), r.y >= top ? "a gap" : "a deadly zone"});
      } else if (mode == playtables::kSolid && r.y < top) {
        hazards.push_back({cellsOf(r.x, width), "a block"});
      }
    } else if (family == playtables::Family::Barrier && r.y <= top && r.y > top - kCell) {
      hazards.push_back({cellsOf(r.x, kCell), isWalker(r.fields[3]) ? "a walker" : "a barrier"});
    }
  }
  std::sort(hazards.begin(), hazards.end(),
            [](const Hazard& a, const Hazard& b) { return a.columns.first < b.columns.first; });
  return hazards;
}

using Extents = std::map<std::pair<int, int>, std::pair<int, int>>;

// The pixels {x, width} that animation `variant` of a landscape type draws
// from the piece's position, over all its frames, on the sets the pack
// holds (kept in `known`); width 0 when the set has no such animation.
std::pair<int, int> drawnExtent(int type, int variant, Extents& known) {
  const auto key = std::make_pair(type, variant);
  if (auto it = known.find(key); it != known.end()) return it->second;
  VMPtr<tq::AnimSet> set = playSet(playtables::kSpritesByType[type], playtables::kAnimsByType[type]);
  std::pair<int, int> extent{0, 0};
  if (variant >= 0 && variant < set->getAnimationCount()) {
    VMPtr<Ints> bounds = Ints::create(4);
    set->getAnimationBounds(variant, 0, bounds);
    extent = {bounds->at(0), bounds->at(2)};
  }
  return known[key] = extent;
}

}  // namespace

std::vector<std::string> landscapeProblems(int id, const DecodedLevel& level) {
  std::vector<std::string> problems;
  const Lanes lanes(level.height);
  const std::vector<Hazard> hazards[2] = {hazardsOf(level, lanes, 0), hazardsOf(level, lanes, 1)};
  Extents known;
  for (const LevelRecord& r : level.records) {
    const playtables::Family family = playtables::familyOf(r.type);
    if (family != playtables::Family::Landscape && family != playtables::Family::LandscapeB) continue;
    const int variant = static_cast<int>(r.fields[0]), lane = lanes.of(r.y);
    const std::string piece = levelPrefix(id) + "lane " + "ab"[lane] +
                              (family == playtables::Family::Landscape ? ": landscape " : ": landscape-b ") +
                              std::to_string(variant);
    const auto [x, width] = drawnExtent(r.type, variant, known);
    if (width <= 0) {
      problems.push_back(piece + " at " + columnsText(cellsOf(r.x, 1)) + ": its set draws nothing as animation " +
                         std::to_string(variant));
      continue;
    }
    const Span drawn = cellsOf(r.x + x, width);
    for (const Hazard& h : hazards[lane]) {
      if (!meet(drawn, h.columns, kLandscapeMargin)) continue;
      const bool over = meet(drawn, h.columns, 0);
      problems.push_back(piece + " at " + columnsText(drawn) + (over ? " covers " : " stands beside ") + h.what +
                         " at " + columnsText(h.columns) + (over ? "" : " with no clear column between"));
      break;
    }
  }
  return problems;
}

}  // namespace content::check
