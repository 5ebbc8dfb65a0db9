/*
 * Measures the play HUD's parts on the built sets, each placed at the part's anchor. drawn reads a
 * frame's bounds and touchBox a frame's collision box. topBarBottom takes the lowest edge over the
 * counter, each runner's life holder and every icon frame of every tier. It keeps that result, a
 * -1 for a failed set included, in bar_, so the sets are read at most once per object.
 */
#include "HudArt.h"

#include <algorithm>

#include "GameIds.h"
#include "PlayRules.h"
#include "java_lang_Throwable.h"
#include "tq_AnimSet.h"
#include "tq_graphics_CollisionBox.h"

namespace content::check {

namespace {

using Ints = VMArray<int32_t>;

// The lowest edge of what `part` draws, 0 when it draws nothing.
int bottomOf(const hudlayout::Part& part) {
  const std::optional<PixelBox> box = HudArt::drawn(part);
  // 0 for a part that draws nothing, so it never lowers the maximum it feeds.
  return box ? box->bottom() : 0;
}

// The icons' lowest edge in runner `runner`'s holder: each tier's icon
// frames at the holder's boxes 0 to kLifeIcons - 1.
int iconsBottom(int runner) {
  const hudlayout::Part holder = hudlayout::lifeHolder(runner);
  VMPtr<tq::AnimSet> holderSet = playSet(holder.sprites, holder.anims);
  VMPtr<Ints> box = Ints::create(5);
  int bottom = 0;
  for (int tier = 0; tier < gamerules::kTiers; ++tier) {
    for (int i = 0; i < hudlayout::kLifeIcons; ++i) {
      // An icon's anchor is the holder's anchor plus the holder's box i; a holder frame without
      // that box adds no icon.
      if (holderSet->getBoxes(holder.frame, 0, box, i) < 1) continue;
      for (int f = 0; f < hudlayout::kLifeIconFrames; ++f) {
        bottom = std::max(bottom, bottomOf(hudlayout::lifeIcon(tier, f, holder.x + box->at(0), holder.y + box->at(1))));
      }
    }
  }
  return bottom;
}

}  // namespace

std::optional<PixelBox> HudArt::drawn(const hudlayout::Part& part) {
  VMPtr<tq::AnimSet> set = playSet(part.sprites, part.anims);
  // A frame past the set's end counts as drawing nothing rather than being read.
  if (part.frame >= set->getFrameCount()) return std::nullopt;
  VMPtr<Ints> b = Ints::create(4);
  set->getFrameBounds(part.frame, 0, b);
  if (b->at(2) <= 0 || b->at(3) <= 0) return std::nullopt;
  return PixelBox{part.x + b->at(0), part.y + b->at(1), b->at(2), b->at(3)};
}

std::optional<PixelBox> HudArt::touchBox(const hudlayout::Part& part, int index) {
  using tq::graphics::CollisionBox;
  VMPtr<tq::AnimSet> set = playSet(part.sprites, part.anims);
  if (part.frame >= set->getFrameCount()) return std::nullopt;
  VMPtr<tq::AnimSet::Boxes> holder = tq::AnimSet::Boxes::create(1);
  // The engine fills a holder with one rectangle box; a result below 1 means the frame has no box
  // at that index.
  holder->set(0, CollisionBox::make(CollisionBox::kRectangle));
  if (set->getCollisionBox(part.frame, 0, holder, index) < 1) return std::nullopt;
  VMPtr<CollisionBox> box = holder->get(0);
  if (box->width <= 0 || box->height <= 0) return std::nullopt;
  return PixelBox{part.x + box->x, part.y + box->y, box->width, box->height};
}

int HudArt::topBarBottom() {
  if (bar_) return *bar_;
  int bottom = 0;
  try {
    bottom = bottomOf(hudlayout::kCounter);
    for (int runner = 0; runner < gameids::kRunners; ++runner) {
      bottom = std::max({bottom, bottomOf(hudlayout::lifeHolder(runner)), iconsBottom(runner)});
    }
  } catch (java::lang::Throwable* thrown) {
    VMPtr<java::lang::Throwable> dropped(thrown);
    bottom = -1;
  }
  // The -1 is cached like a measured edge, so a failed bar is not measured again.
  return *(bar_ = bottom);
}

}  // namespace content::check
