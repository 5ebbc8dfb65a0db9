/*
 * Sets each level's play views against the HUD's control boxes. measure reads every runner's
 * control frame at every tier once for each rule object. It merges into one ControlBox the tiers
 * at which a runner's named control keeps the same box. problems builds a PlayViews from the
 * level's size and reports views that do not fill the game area's height. It then sets each box
 * against its runner's view and reports any that lie partly or wholly outside it. When measuring
 * fails, controls_ stays empty, so only the missing-HUD line can report it.
 */
#include "ViewControlsRule.h"

#include "GameIds.h"
#include "GameRules.h"
#include "PlayViews.h"
#include "java_lang_Throwable.h"

namespace content::check {

namespace {

std::string n(int value) { return std::to_string(value); }

// "y 140 to 157" for top 140 and bottom 158: the rows from `top` up to,
// not including, `bottom`.
std::string rows(int top, int bottom) { return "y " + n(top) + " to " + n(bottom - 1); }

}  // namespace

std::string tiersText(const std::vector<int>& tiers) {
  // A control found at as many tiers as there are counts as every tier. Otherwise the first tier
  // comes first, the middle ones follow after commas, and the last follows "and", as in "tiers 0,
  // 1 and 3".
  if (tiers.size() == static_cast<size_t>(gamerules::kTiers)) return "every tier";
  if (tiers.size() == 1) return "tier " + n(tiers[0]);
  std::string text = "tiers " + n(tiers[0]);
  for (size_t i = 1; i + 1 < tiers.size(); ++i) text += ", " + n(tiers[i]);
  return text + " and " + n(tiers.back());
}

Placement placement(int top, int bottom, int viewTop, int viewBottom) {
  // Box y 140 to 157 (bottom 158) against a view of rows 0 to 111 (viewBottom 112) gives kOutside,
  // since 140 >= 112. A box of rows 0 to 159 against the same view gives kPartly.
  if (top >= viewTop && bottom <= viewBottom) return Placement::kInside;
  return bottom <= viewTop || top >= viewBottom ? Placement::kOutside : Placement::kPartly;
}

void addControl(std::vector<ControlBox>& controls, int runner, bool arrows, const std::string& what,
                const std::optional<PixelBox>& box, int tier) {
  if (!box) return;
  for (ControlBox& c : controls) {
    // Tiers merge only when runner, name and box all match. A box that moves at some tier becomes
    // an entry of its own with those tiers.
    if (c.runner == runner && c.what == what && c.box == *box) {
      c.tiers.push_back(tier);
      return;
    }
  }
  controls.push_back({runner, arrows, what, *box, {tier}});
}

bool ViewControlsRule::measure() {
  if (!measured_) {
    // The flag is set before the try, so a set that fails is not measured again for each later
    // level.
    measured_ = true;
    std::vector<ControlBox> all;
    try {
      for (int runner = 0; runner < gameids::kRunners; ++runner) {
        for (int tier = 0; tier < gamerules::kTiers; ++tier) {
          const hudlayout::Part frame = hudlayout::controlFrame(runner, tier);
          addControl(all, runner, true, "arrows", HudArt::drawn(frame), tier);
          addControl(all, runner, false, "jump box", HudArt::touchBox(frame, hudlayout::kJumpBoxes[runner]), tier);
          addControl(all, runner, false, "drop box", HudArt::touchBox(frame, hudlayout::kDropBoxes[runner]), tier);
        }
      }
      // controls_ is assigned only after every frame is measured, so a throw partway through
      // leaves no partial list.
      controls_ = std::move(all);
    } catch (java::lang::Throwable* thrown) {
      VMPtr<java::lang::Throwable> dropped(thrown);
      missing_ = true;
    }
  }
  return !missing_;
}

std::vector<std::string> ViewControlsRule::problems(int id, const DecodedLevel& level) {
  const PlayViews views(level.height, level.width);
  const int height = views.viewHeight();
  // Full height means the two views together cover kGameHeight. With 112-pixel views, rows 224 to
  // 319 are left bare.
  const bool full = 2 * height == gamerules::kGameHeight;
  std::vector<std::string> found;
  if (!full) {
    found.push_back(levelPrefix(id) + "the views are " + n(height) + " pixels high and leave rows " + n(2 * height) +
                    " to " + n(gamerules::kGameHeight - 1) + " of the screen unpainted");
  }
  // Views of full height are those the HUD is laid out for: a folder
  // without the HUD's sets (a level checked alone) passes them.
  if (!measure() && !full) {
    found.push_back(levelPrefix(id) + "the HUD's control sets are missing or do not decode: " +
                    "the controls cannot be set against the views");
  }
  // After a failed measure this loop has nothing to check, so a level whose views have full height
  // gets no line at all.
  for (const ControlBox& c : controls_) {
    const int lane = PlayViews::runnerLane(c.runner);
    // Lane b's view starts at row 0 and lane a's starts at viewHeight. bottom is exclusive, like
    // the box's own bottom.
    const int top = views.screenTop(lane), bottom = top + height;
    const Placement where = placement(c.box.y, c.box.bottom(), top, bottom);
    if (where == Placement::kInside) continue;
    const bool apart = where == Placement::kOutside;
    // The arrows take a plural verb and a box takes a singular one.
    const char* verb = apart ? (c.arrows ? "lie outside" : "lies outside")
                             : (c.arrows ? "reach outside" : "reaches outside");
    // Indexing "AB" by runner prints 'A' for runner 0 and 'B' for runner 1.
    found.push_back(levelPrefix(id) + "runner " + "AB"[c.runner] + ": its " + c.what + " at " + tiersText(c.tiers) +
                    " (" + rows(c.box.y, c.box.bottom()) + ") " + verb + " its view (the " +
                    (lane == PlayViews::kLaneB ? "upper" : "lower") + ", " + rows(top, bottom) + ")");
  }
  return found;
}

}  // namespace content::check
