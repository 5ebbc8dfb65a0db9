#pragma once

// The play scene's HUD, named once: which frame of which sets each part
// shows, where it is anchored on the game area, which layer of the HUD
// screen holds it and which of its boxes the scene reads, while playing,
// paused and in the results tally that takes the same screen over. Plain
// constants with no dependence on the VM: the play scene builds, hides,
// resets and turns its HUD into the tally from them, and the content
// checker measures the built art at the same places (the top bar over the
// upper view, each runner's control frame inside that runner's view) and
// holds every frame to the boxes read here, so moving a part here moves
// it in both.
//
// Runner 0 is main object A, shown in the lower view; runner 1 is main
// object B, shown in the upper view, under the top bar (the counter and
// the two life holders with their icons).

#include <cstdint>

#include "GameIds.h"
#include "GameRules.h"

namespace hudlayout {

// The HUD's sets: the control frames, the counter and the pause button
// come from the HUD sets, the life holders from the panel sets.
constexpr int32_t kHudSprites = 0x0C07;
constexpr int32_t kHudAnims = 0x0C02;
constexpr int32_t kPanelSprites = 0x0C09;
constexpr int32_t kPanelAnims = 0x0C04;

// One part: frame `frame` of a sprite set and an animation set, drawn at
// (x, y) of the game area.
struct Part {
  int32_t sprites, anims, frame, x, y;
};

// The HUD screen's layers.
constexpr int32_t kLayers = 16;
constexpr int32_t kControlLayers[gameids::kRunners] = {0, 1};
constexpr int32_t kCounterLayer = 2;
constexpr int32_t kPauseLayer = 3;
constexpr int32_t kHolderLayers[gameids::kRunners] = {4, 10};
constexpr int32_t kLifeIcons = 5;
// Icon i of a runner sits in the layer after its holder's.
constexpr int32_t iconLayer(int32_t runner, int32_t i) { return kHolderLayers[runner] + 1 + i; }
static_assert(iconLayer(0, kLifeIcons - 1) < kHolderLayers[1] && iconLayer(1, kLifeIcons - 1) == kLayers - 1,
              "each holder's icons fill the layers up to the next holder");

// A runner's control frame: its jump and drop arrows, whose boxes are the
// runner's touch regions. Both hang from the middle of the game area's
// height, at its left and right edges; the tier picks the frames.
constexpr Part controlFrame(int32_t runner, int32_t tier) {
  return {kHudSprites, kHudAnims, 2 * tier + 2 + runner, runner * gamerules::kGameWidth, gamerules::kPlayViewHeight};
}
constexpr int32_t kJumpBoxes[gameids::kRunners] = {1, 3};
constexpr int32_t kDropBoxes[gameids::kRunners] = {2, 4};

// The item counter at the top's centre; its box holds the counter text.
constexpr Part kCounter = {kHudSprites, kHudAnims, 0, gamerules::kGameWidth / 2, 0};
constexpr int32_t kCounterTextBox = 0;

// The pause button at the bottom right corner.
constexpr Part kPauseButton = {kHudSprites, kHudAnims, 1, gamerules::kGameWidth, gamerules::kGameHeight};
constexpr int32_t kPauseBox = 5;

// A runner's life holder at a top corner; its boxes 0 to kLifeIcons - 1
// place the icons.
constexpr Part lifeHolder(int32_t runner) {
  return {kPanelSprites, kPanelAnims, runner, runner * gamerules::kGameWidth, 0};
}
// The icon frames of the tier's life icon sets: a life kept, a life lost,
// each runner's own; and the empty frame of the lives a tier does not give.
constexpr int32_t lifeIconFrame(int32_t runner, bool kept) { return 2 * runner + (kept ? 1 : 0); }
constexpr int32_t kNoLifeFrame = 4;
constexpr int32_t kLifeIconFrames = kNoLifeFrame + 1;
// A life icon of the tier's sets at (x, y), in the holder's box it belongs to.
constexpr Part lifeIcon(int32_t tier, int32_t frame, int32_t x, int32_t y) {
  return {gameids::kLifeIconSprites[tier], gameids::kLifeIconAnims[tier], frame, x, y};
}

// The HUD sets' empty frame: a part hidden (the pause button while the
// game is paused; B's controls and the pause button in the tally).
constexpr int32_t kHiddenFrame = 12;

// The touch regions in the order the play scene tests them: (layer, box).
enum Region : int32_t { kPause, kJumpA, kDropA, kJumpB, kDropB, kRegionCount };
constexpr int32_t kRegions[kRegionCount][2] = {{kPauseLayer, kPauseBox},
                                               {kControlLayers[0], kJumpBoxes[0]},
                                               {kControlLayers[0], kDropBoxes[0]},
                                               {kControlLayers[1], kJumpBoxes[1]},
                                               {kControlLayers[1], kDropBoxes[1]}};

// --- The results tally, over the same screen -------------------------------
// The results panel takes A's control layer and its boxes place the rest:
// each runner's holder moves to its box and shows the tier's marker row,
// the counter's layer shows the count's frame at the count box, and the
// title goes in the title box. Every icon layer turns blank, then becomes
// the marker of its place in the row: the runner's kept-life frame for a
// life kept, the lost marker, an image of the panel sprites, for one lost.
constexpr int32_t kResultsPanelLayer = kControlLayers[0];
constexpr Part kResultsPanel = {kPanelSprites, kPanelAnims, 6, gamerules::kGameWidth / 2,
                                gamerules::kGameHeight / 2};
constexpr int32_t kResultsHolderBoxes[gameids::kRunners] = {0, 1};
constexpr int32_t kResultsCountBox = 2;
constexpr int32_t kResultsTitleBox = 3;
// The count's frame of the HUD sets; its text box is the counter's.
constexpr int32_t kResultsCountFrame = 13;
// A holder's marker row at the tier: a marker box for each life the tier
// gives, 0 to kLifeIcons - tier - 1.
constexpr int32_t markerRowFrame(int32_t tier) { return 10 + tier; }
constexpr int32_t kLostMarkerImage = 2;

// An award then shows alone: the award panel in the results panel's
// layer, the award's picture in B's control layer, only these two layers
// painted. The panel's boxes hold the text, the picture and, where the
// panel has it, the line that asks for a tap.
constexpr int32_t kAwardPanelFrame = 16;
constexpr int32_t kAwardPictureLayer = kControlLayers[1];
constexpr int32_t kAwardLayers = 2;
static_assert(kResultsPanelLayer < kAwardLayers && kAwardPictureLayer < kAwardLayers,
              "the award's panel and picture are the layers painted");
constexpr int32_t kAwardTextBox = 0;
constexpr int32_t kAwardPictureBox = 1;
constexpr int32_t kAwardTapBox = 2;

}  // namespace hudlayout
