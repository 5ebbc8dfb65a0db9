#include "LandscapeRule.h"

#include <algorithm>
#include <map>
#include <utility>

#include "PlayTables.h"
#include "PlayViews.h"
#include "tq_AnimSet.h"

namespace content::check {

namespace {

using Ints = VMArray<int32_t>;
using playtables::barrierName;
constexpr int kCell = playtables::kCell;

// Columns from `first` to `last`, both included.
struct Span {
  int first = 0, last = 0;
};

struct Hazard {
  Span columns;
  const char* what;
};

// The columns of `width` pixels from x (width at least 1).
Span cellsOf(int x, int width) { return {floorDiv(x, kCell), floorDiv(x + width - 1, kCell)}; }

bool meet(Span a, Span b, int margin) { return a.first <= b.last + margin && b.first - margin <= a.last; }

std::string columnsText(Span s) { return check::columnsText(s.first, s.last); }

// The top of a lane's ground: its last two rows' height above its bottom
// edge. A map of an odd row count halves its middle row between the
// lanes, so lane a's ground there starts half a row into a row of cells;
// lane b's ground is always the map's last two rows.
int groundTop(const PlayViews& views, int lane) { return views.laneTop(lane) + views.laneHeight() - 2 * kCell; }

// The hazards of each lane that a landscape piece must stand clear of.
std::vector<Hazard> hazardsOf(const DecodedLevel& level, const PlayViews& views, int lane) {
  std::vector<Hazard> hazards;
  const int top = groundTop(views, lane);
  for (const LevelRecord& r : level.records) {
    if (views.laneOfRow(r.y) != lane) continue;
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
      hazards.push_back({cellsOf(r.x, kCell), barrierName(static_cast<int>(r.fields[3])).text});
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
  const PlayViews views(level.height, level.width);
  const std::vector<Hazard> hazards[2] = {hazardsOf(level, views, PlayViews::kLaneA),
                                          hazardsOf(level, views, PlayViews::kLaneB)};
  Extents known;
  for (const LevelRecord& r : level.records) {
    const playtables::Family family = playtables::familyOf(r.type);
    if (family != playtables::Family::Landscape && family != playtables::Family::LandscapeB) continue;
    const int variant = static_cast<int>(r.fields[0]), lane = views.laneOfRow(r.y);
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
