#pragma once

// The play HUD's built art, measured where the play scene draws it: the
// parts, frames and anchors of HudLayout.h (the layout the scene builds
// its HUD from) over the sets the packs hold. The content rules that set
// levels against the HUD (hazards in sight under the top bar, each
// runner's controls in its view) read the HUD through this class, never
// through figures of their own.

#include <optional>

#include "HudLayout.h"

namespace content::check {

// A rectangle in pixels of the game area (or of the map).
struct PixelBox {
  int x, y, width, height;
  int bottom() const { return y + height; }
  int right() const { return x + width; }
  bool operator==(const PixelBox&) const = default;
};

class HudArt {
 public:
  // The box frame `part.frame` of the part's sets draws in at the part's
  // anchor; nothing when the frame draws nothing. Throws the engine's
  // exception when a set is missing or does not decode.
  static std::optional<PixelBox> drawn(const hudlayout::Part& part);
  // Box `index` of the part's frame at the part's anchor, where the HUD
  // screen tests a touch on the part's layer; nothing when the frame has no
  // such box or the box is empty (no touch hits it). Throws the engine's
  // exception when a set is missing or does not decode.
  static std::optional<PixelBox> touchBox(const hudlayout::Part& part, int index);
  // The top bar's lowest edge in pixels from the game area's top: the
  // counter, both life holders and, at every tier, every frame of the life
  // icons at the holders' boxes; -1 when one of their sets is missing or
  // does not decode. Measured once.
  int topBarBottom();

 private:
  std::optional<int> bar_;
};

}  // namespace content::check
