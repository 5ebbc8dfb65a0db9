#pragma once

// The play-level rule's part about the views and the controls. The play
// scene shows each lane of the map in a view as high as the lane, at most
// half the game area (PlayViews.h): lane b, runner B's, at the top, lane
// a, runner A's, right under it. The HUD stays where it is whatever the
// map: each runner's control frame (its jump and drop arrows, whose boxes
// are its touch regions) hangs from the middle of the game area, runner
// B's over the upper half, runner A's over the lower (HudLayout.h). On a
// map lower than 20 rows the views leave the screen's bottom unpainted,
// and the controls lie over the wrong view or over the bare strip: a tap
// on one runner's picture moves the other.

#include <optional>
#include <string>
#include <vector>

#include "HudArt.h"
#include "PlayRules.h"

namespace content::check {

// The tiers of `tiers` (ascending, of gamerules::kTiers): "every tier",
// "tier 2", "tiers 0 and 3", "tiers 0, 1 and 3".
std::string tiersText(const std::vector<int>& tiers);

// Where the rows `top` up to `bottom` (not included) lie against a view
// of rows `viewTop` up to `viewBottom`: all inside it, partly, or wholly
// above or below it.
enum class Placement { kInside, kPartly, kOutside };
Placement placement(int top, int bottom, int viewTop, int viewBottom);

// One of a runner's controls (its arrows, drawn, or one of its touch
// boxes) and the box it takes on screen at the tiers listed.
struct ControlBox {
  int runner;
  bool arrows;
  std::string what;
  PixelBox box;
  std::vector<int> tiers;
};
// Adds a control's box at `tier`: to the control of the same runner, name
// and box, or as a control of its own; nothing when `box` is empty (the
// frame draws nothing, or has no such box).
void addControl(std::vector<ControlBox>& controls, int runner, bool arrows, const std::string& what,
                const std::optional<PixelBox>& box, int tier);

// Every level (decoded) against the HUD's built art: the two views fill
// the game area's height, and each runner's control frame, at every tier,
// lies whole in that runner's view on screen: the box its sets draw (the
// arrows) and its jump and drop boxes (the touch regions). Only heights
// are set against the views; the views span the game area's width. One
// rule object serves one check of a folder: it measures the HUD once.
class ViewControlsRule {
 public:
  // The problems of level `id`, one per fault:
  // "level 2-3, the views are 112 pixels high and leave rows 224 to 319 of the screen unpainted",
  // "level 2-3, runner B: its arrows at every tier (y 140 to 157) lie outside its view (the upper, y 0 to 111)",
  // "level 2-3, runner B: its jump box at every tier (y 0 to 159) reaches outside its view (the upper, y 0 to 111)";
  // a control whose box differs by tier is named once per box with its
  // tiers. When a HUD set is missing or does not decode, a level whose
  // views are not of full height gets one line that says so; one of full
  // height, the views the HUD is laid out for, passes (a level checked in
  // a folder of its own, without the HUD).
  std::vector<std::string> problems(int id, const DecodedLevel& level);

 private:
  // Measures the controls on the HUD's sets once; false (and no control)
  // when a set is missing or does not decode.
  bool measure();

  bool measured_ = false, missing_ = false;
  std::vector<ControlBox> controls_;
};

}  // namespace content::check
