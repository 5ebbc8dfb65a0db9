// Off-screen images for layers and the region copies they draw with.
#include "tq_TqCanvas.h"

namespace tq {

using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;

// Each layer image is created mutable, so it can be drawn into as well as copied from.
VMPtr<Image> TqCanvas::createImage(int32_t w, int32_t h, uint8_t transparent, int32_t colour) {
  return Image::createMutableImage(w, h, transparent, colour);
}

void TqCanvas::drawRegion(const VMPtr<Image>& img, int32_t sx, int32_t sy, int32_t w, int32_t h,
                          const VMPtr<Graphics>& g, int32_t dx, int32_t dy) {
  // Transform 0 and the TOP | LEFT anchor copy the region unrotated, with its top-left corner at
  // (dx, dy).
  g->drawRegion(img, sx, sy, w, h, 0, dx, dy, Graphics::TOP | Graphics::LEFT);
}

void TqCanvas::paintRegion(VMPtr<Image> img, int32_t sx, int32_t sy, int32_t w, int32_t h, VMPtr<Graphics> g,
                           int32_t dx, int32_t dy) {
  // Takes its handles by value and only forwards them to drawRegion.
  drawRegion(img, sx, sy, w, h, g, dx, dy);
}

}  // namespace tq
