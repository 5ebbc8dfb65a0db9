/*
 * Turns each deadly zone and barrier of a decoded level into a box in map pixels, adding a second
 * box for a kind-5 thrower's child, and reports each box that leaves its lane's view or, in lane
 * b, lies under the HUD's top bar. hazardsOf builds the Hazard list in record order, calling
 * drawnBox for a barrier's sets. drawnBox keeps each (sprites, anims) result in boxes_, and hud_
 * keeps the bar's measure, so one rule object measures them once across the levels it judges.
 * problems walks the list and formats at most one line per hazard.
 */
#include "HazardSightRule.h"

#include <algorithm>
#include <optional>

#include "GameRules.h"
#include "PlayTables.h"
#include "PlayViews.h"
#include "tq_AnimSet.h"

namespace content::check {

namespace {

using Ints = VMArray<int32_t>;
using playtables::barrierName;
using playtables::HazardName;
constexpr int kCell = playtables::kCell;

// "1 pixel", "4 pixels".
std::string pixels(int n) { return std::to_string(n) + (n == 1 ? " pixel" : " pixels"); }

}  // namespace

// One hazard: what it is, the columns its line names, its lane and the
// box it is drawn in, in map pixels.
struct HazardSightRule::Hazard {
  HazardName name;
  int firstColumn, lastColumn, lane;
  PixelBox box;

  // The start of its fault lines: "level 1-3, lane b: spikes at column 96 reach".
  std::string subject(int id) const {
    // "ab" is indexed by the lane number, so lane must be 0 or 1.
    return levelPrefix(id) + "lane " + "ab"[lane] + ": " + name.text + " at " + columnsText(firstColumn, lastColumn) +
           (name.plural ? " reach " : " reaches ");
  }

  // Where its box leaves its lane's view, "" when it does not.
  std::string outside(const PlayViews& views) const {
    // Only the first side found out of view is named, checked top, bottom, left, right: with a
    // lane top of 96 and a view height of 96, a box at y 90 gives "6 pixels above its lane's
    // view".
    const int top = views.laneTop(lane), bottom = top + views.viewHeight();
    if (box.y < top) return pixels(top - box.y) + " above its lane's view";
    if (box.bottom() > bottom) return pixels(box.bottom() - bottom) + " below its lane's view";
    if (box.x < 0) return pixels(-box.x) + " past the map's left end";
    if (box.right() > views.mapWidth()) return pixels(box.right() - views.mapWidth()) + " past the map's right end";
    return "";
  }
};

PixelBox HazardSightRule::drawnBox(int sprites, int anims) {
  const auto key = std::make_pair(sprites, anims);
  // Cached per pair, including an all-empty result, so each set is read once per rule object.
  if (auto it = boxes_.find(key); it != boxes_.end()) return it->second;
  VMPtr<tq::AnimSet> set = playSet(sprites, anims);
  VMPtr<Ints> b = Ints::create(4);
  std::optional<PixelBox> all;
  for (int32_t f = 0; f < set->getFrameCount(); ++f) {
    set->getFrameBounds(f, 0, b);
    // Frames that draw nothing are left out of the union; if no frame draws, the box is all zeros.
    if (b->at(2) <= 0 || b->at(3) <= 0) continue;
    const PixelBox one{b->at(0), b->at(1), b->at(2), b->at(3)};
    const int left = all ? std::min(all->x, one.x) : one.x, top = all ? std::min(all->y, one.y) : one.y;
    const int right = all ? std::max(all->right(), one.right()) : one.right();
    const int bottom = all ? std::max(all->bottom(), one.bottom()) : one.bottom();
    // Union of frame boxes: (-4, -10, 8, 10) and (0, -14, 12, 6) give left -4, top -14, right 12,
    // bottom 0, so (-4, -14, 16, 14).
    all = PixelBox{left, top, right - left, bottom - top};
  }
  return boxes_[key] = all.value_or(PixelBox{0, 0, 0, 0});
}

std::vector<HazardSightRule::Hazard> HazardSightRule::hazardsOf(const DecodedLevel& level) {
  const PlayViews views(level.height, level.width);
  std::vector<Hazard> out;
  for (const LevelRecord& r : level.records) {
    const playtables::Family family = playtables::familyOf(r.type);
    if (family == playtables::Family::Scaled && r.fields[2] == playtables::kDeadly) {
      // Width counts cells and height counts deadly units, both from the record's fields.
      const PixelBox box{r.x, r.y, static_cast<int>(r.fields[0]) * kCell,
                         static_cast<int>(r.fields[1]) * playtables::kDeadlyUnit};
      if (box.width <= 0 || box.height <= 0) continue;
      const int lane = views.laneOfRow(r.y);
      // The last column is the one holding the box's last pixel: with a cell of c pixels, x = 2c
      // and width 3c give columns 2 to 4.
      out.push_back({{"a deadly zone", false}, floorDiv(box.x, kCell), floorDiv(box.right() - 1, kCell), lane, box});
    } else if (family == playtables::Family::Barrier) {
      const int kind = static_cast<int>(r.fields[3]), variant = static_cast<int>(r.fields[0]);
      // The variant offsets both the sprite and the animation set numbers from the type's base.
      const int sprites = playtables::kSpritesByType[r.type] + variant;
      const int anims = playtables::kAnimsByType[r.type] + variant;
      const int column = floorDiv(r.x, kCell), lane = views.laneOfRow(r.y);
      const PixelBox drawn = drawnBox(sprites, anims);
      out.push_back(
          {barrierName(kind), column, column, lane, {r.x + drawn.x, r.y + drawn.y, drawn.width, drawn.height}});
      // A kind-5 thrower's children come from the sets after its own, at
      // its position; a kind-2 thrower's are its own sets.
      if (kind == playtables::kThrowerKind) {
        const PixelBox child = drawnBox(sprites + 1, anims + 1);
        out.push_back({{"a thrower's child", false},
                       column,
                       column,
                       lane,
                       {r.x + child.x, r.y + child.y, child.width, child.height}});
      }
    }
  }
  return out;
}

std::vector<std::string> HazardSightRule::problems(int id, const DecodedLevel& level) {
  const PlayViews views(level.height, level.width);
  std::vector<std::string> found;
  bool barUnmeasured = false;
  for (const Hazard& h : hazardsOf(level)) {
    if (const std::string outside = h.outside(views); !outside.empty()) {
      found.push_back(h.subject(id) + outside);
      continue;
    }
    // Lane a has no top bar over it, so a hazard there is only judged against its view.
    if (h.lane != PlayViews::kLaneB) continue;
    const int bar = hud_.topBarBottom();
    if (bar < 0) {
      // Said once; the level's other hazards are still judged.
      if (!barUnmeasured) {
        found.push_back(levelPrefix(id) +
                        "the top bar's sets are missing or do not decode: its hazards of lane b cannot be measured");
      }
      barUnmeasured = true;
      continue;
    }
    // The hazard's top measured from its lane's top: bar 24, lane top 96 and box y 112 give 24 -
    // 16 = 8 pixels under the bar.
    const int under = bar - (h.box.y - views.laneTop(h.lane));
    if (under > 0) found.push_back(h.subject(id) + pixels(under) + " under the top bar (" + pixels(bar) + " high)");
  }
  return found;
}

}  // namespace content::check
