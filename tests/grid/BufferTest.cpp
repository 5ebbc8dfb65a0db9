// The buffered grid layer: pixel for pixel what the unbuffered layer shows
// over random runs of scrolls (small, large, negative, far), cell and
// animated-cell changes, pool changes and player steps; the areas redrawn
// per change; the region copies of the ring; no allocation while painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "GridCanvas.h"
#include "GridFixtures.h"
#include "VMHeap.h"
#include "java_lang_IllegalArgumentException.h"
#include "tq_CellLayer.h"

namespace gridtest {

namespace {

using tq::CellLayer;

// The view is 48 x 40 pixels, so with 8-pixel cells it spans 6 columns and 5 rows of cells, and a
// part cell more when the position is not a multiple of 8.
constexpr int32_t kW = 48;
constexpr int32_t kH = 40;
constexpr int32_t kCell = 8;
// The map of 20 x 12 cells is 160 x 96 pixels, which is why the random positions below reach from
// about -30 to 190 across and -30 to 120 down.
constexpr int32_t kColumns = 20;
constexpr int32_t kRows = 12;

// Each test builds a buffered and an unbuffered layer the same way and compares them. The log
// field collects what the Probe entries write when they draw.
class Buffering : public enginetest::EngineFixture {
 protected:
  // A layer over a 20 x 12 map of random cells (empty ones and two
  // animated cells among them) of a tile set with holes.
  static VMPtr<CellLayer> layer(bool buffered, bool transparent, bool separate) {
    // The init order is (buffered, separate, transparent, width, height), unlike this helper's
    // (buffered, transparent, separate).
    VMPtr<CellLayer> l = CellLayer::_VM_new()->_VM_init(buffered, separate, transparent, kW, kH);
    // The 4 x 3 tile set of 8-pixel tiles holds 12 tiles, so cell values 1 to 12 name tiles and 0
    // is empty.
    l->setTiles(kColumns, kRows, randomImage(4 * kCell, 3 * kCell, 5, true), kCell, kCell);
    // On a fresh layer these come out as -1 and -2, and later tests rely on that numbering (a
    // third one made later is -3).
    const int32_t a = l->createAnimatedCell(3);
    const int32_t b = l->createAnimatedCell(0);
    // The fixed seed gives the buffered and unbuffered layers the same map.
    std::mt19937 random(9);
    for (int32_t r = 0; r < kRows; ++r) {
      for (int32_t c = 0; c < kColumns; ++c) {
        // Of the 16 picks, 0 to 11 become tiles 1 to 12, 12 becomes empty, 13 becomes the first
        // animated cell and 14 or 15 the second.
        const int32_t pick = static_cast<int32_t>(random() % 16);
        l->setCell(c, r, pick < 12 ? pick + 1 : pick == 12 ? 0 : pick == 13 ? a : b);
      }
    }
    return l;
  }
  // What the layer shows over an opaque background: black under an opaque
  // buffer (its cleared colour), random pixels under a transparent one.
  std::vector<int32_t> shown(VMPtr<CellLayer> l, bool transparent) {
    VMPtr<Image> out = Image::createImage(kW, kH);
    VMPtr<Graphics> g = out->getGraphics();
    // Random pixels behind a transparent layer make any wrongly cleared or missed pixel in the
    // holes show. The opaque case fills black to match the colour the opaque ring clears to.
    if (transparent) {
      g->drawImage(randomImage(kW, kH, 77, false), 0, 0, Graphics::TOP | Graphics::LEFT);
    } else {
      g->setColor(0);
      g->fillRect(0, 0, kW, kH);
    }
    l->paint(g);
    return pixels(out);
  }

  std::vector<std::string> log;
};

struct Config {
  const char* name;
  bool transparent;
  bool separate;
};

TEST_F(Buffering, ShowsWhatTheUnbufferedLayerShows) {
  const Config configs[] = {{"opaque", false, false},
                            {"opaque, separate tiles", false, true},
                            {"transparent", true, false},
                            {"transparent, separate tiles", true, true}};
  // These positions sit near both int32 limits and far off the map, so any wrap or overflow in the
  // ring's arithmetic would paint differently. pick(0, 6) indexes all seven.
  const int32_t far[] = {INT32_MIN, INT32_MIN + 7, INT32_MAX - 20, INT32_MAX, -100000, 1 << 30, -1000};
  VMPtr<tq::Gob> sprites[] = {randomSprite(7, 5, 0, 0, 1), randomSprite(12, 9, -6, -9, 2),
                              randomSprite(3, 14, -1, -3, 3), randomSprite(20, 4, 2, -2, 4)};
  for (const Config& config : configs) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(config.name) + ", seed " + std::to_string(seed));
      std::mt19937 random(seed);
      // This is an inclusive pick. The width is taken as uint32_t(hi - lo) + 1 so it cannot
      // overflow. For example, pick(-5, 5) draws from 11 values, -5 to 5.
      auto pick = [&](int32_t lo, int32_t hi) {
        return static_cast<int32_t>(lo + static_cast<int64_t>(random() % (uint32_t(hi - lo) + 1)));
      };
      VMPtr<CellLayer> buffered = layer(true, config.transparent, config.separate);
      VMPtr<CellLayer> plain = layer(false, config.transparent, config.separate);
      // Every change goes to the buffered layer first, then to the plain one, in the same order,
      // so pool handles come out the same on both.
      auto both = [&](const std::function<void(VMPtr<CellLayer>)>& f) {
        f(buffered);
        f(plain);
      };
      both([&](VMPtr<CellLayer> l) {
        l->setObjectCapacity(8);
        // The six objects are spaced 27 pixels across and 13 down, and reuse the four sprites in
        // turn.
        for (int32_t i = 0; i < 6; ++i) l->addObject(sprites[i % 4], 10 + 27 * i, 5 + 13 * i, i % 4);
        l->setPlayerCapacity(3);
        l->addPlayer(sprites[1], 40, 30);
        l->addPlayer(BlinkingPlayer::_VM_new()->_VM_init(), 20, 20);
        l->addPlayer(BlinkingPlayer::_VM_new()->_VM_init(), 100, 60);
        // A capacity of 10 matches the limit on handles.size() below, so an add always has room.
        l->setPoolCapacity(10);
      });
      // This mirrors the live pool handles, which are the same on both layers since each add is
      // checked at the add step.
      std::vector<int32_t> handles;
      std::string last;
      for (int step = 0; step < 250; ++step) {
        // The odds are: 15% small scroll, 6% move, 2% far move, 5% cell set, 10% animated-cell
        // set, 54% pool change, 8% clock.
        const int32_t op = pick(0, 99);
        if (op < 15) {
          // These steps are smaller than a cell, so the ring redraws part-cell strips on one or
          // both axes.
          const int32_t dx = pick(-5, 5), dy = pick(-5, 5);
          both([&](VMPtr<CellLayer> l) { l->setPosition(l->getX() + dx, l->getY() + dy); });
          last = "scroll by " + std::to_string(dx) + "," + std::to_string(dy);
        } else if (op < 21) {
          const int32_t x = pick(-200, 300), y = pick(-200, 200);
          both([&](VMPtr<CellLayer> l) { l->setPosition(x, y); });
          last = "move to " + std::to_string(x) + "," + std::to_string(y);
        } else if (op < 23) {
          const int32_t x = far[pick(0, 6)], y = far[pick(0, 6)];
          both([&](VMPtr<CellLayer> l) { l->setPosition(x, y); });
          last = "move far to " + std::to_string(x) + "," + std::to_string(y);
        } else if (op < 28) {
          // A v of -2 or -1 refers to the two animated cells, 0 empties the cell, and 1 to 12 are
          // tiles.
          const int32_t c = pick(0, kColumns - 1), r = pick(0, kRows - 1), v = pick(-2, 12);
          both([&](VMPtr<CellLayer> l) { l->setCell(c, r, v); });
          last = "set cell";
        } else if (op < 38) {
          // Only the two animated cells the helper made exist, so cell is -2 or -1. A v of 0 makes
          // every cell using it empty.
          const int32_t cell = pick(-2, -1), v = pick(0, 12);
          both([&](VMPtr<CellLayer> l) { l->setAnimatedCell(cell, v); });
          last = "set animated cell " + std::to_string(cell) + " to " + std::to_string(v);
        } else if (op < 92) {
          const int32_t kind = pick(0, 3);
          VMPtr<tq::Gob> s = sprites[pick(0, 3)];
          // Mostly near the view, within the pool's 15-bit edges.
          const int32_t nearX = std::clamp(plain->getX(), -16000, 16000);
          const int32_t nearY = std::clamp(plain->getY(), -16000, 16000);
          // pick(0, 3) is non-zero three times in four, so most entries land near the view. The
          // rest go somewhere around the map.
          const int32_t x = pick(0, 3) ? nearX + pick(-20, 60) : pick(-30, 190);
          const int32_t y = pick(0, 3) ? nearY + pick(-20, 50) : pick(-30, 120);
          const int32_t t = pick(0, 3);
          // When the pool holds 10 entries, kinds 0, 1 and 3 all fall through to the remove
          // branch, so the pool never overflows.
          if ((kind <= 1 || handles.empty()) && handles.size() < 10) {
            const int32_t h = buffered->addPoolObject(s, x, y, t);
            // Adding to the buffered layer first and then to the plain one must hand out the same
            // handle.
            EXPECT_EQ(plain->addPoolObject(s, x, y, t), h);
            handles.push_back(h);
            last = "add " + std::to_string(h);
          } else if (kind == 2 && !handles.empty()) {
            // This draws from the same generator as pick, so each seed's run stays the same.
            const int32_t h = handles[random() % handles.size()];
            both([&](VMPtr<CellLayer> l) { l->setPoolObject(s, x, y, t, h); });
            last = "move " + std::to_string(h);
          } else if (!handles.empty()) {
            const size_t k = random() % handles.size();
            const int32_t h = handles[k];
            both([&](VMPtr<CellLayer> l) { l->removePoolObject(h); });
            // Erasing here keeps the list the same as the pool, so later moves and removes only
            // use live handles.
            handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(k));
            last = "remove " + std::to_string(h);
          }
        } else {
          // This touches neither layer. Only painting that depends on enginetest::TestClock::now
          // can change.
          enginetest::TestClock::now += pick(0, 150);
          last = "clock";
        }
        // Skipping the compare half the time lets several changes pile up before one paint of the
        // buffered layer.
        if (pick(0, 1) == 0) continue;  // several changes before a paint
        // ASSERT stops this config and seed at the first mismatch. The message names the last
        // change and the view position.
        ASSERT_EQ(shown(buffered, config.transparent), shown(plain, config.transparent))
            << "step " << step << " after " << last << " at " << plain->getX() << "," << plain->getY();
      }
    }
  }
}

// Translucent sprites, apart from each other, over tiles with holes,
// scrolled: in the transparent ring each of their pixels goes over an
// opaque tile pixel or a clear one, which the ring keeps exactly as the
// backdrop then shows it. (Pool changes are left out: a buffered layer
// draws the entries after a changed one over themselves again, which
// translucent entries show in either ring.)
TEST_F(Buffering, TranslucentSpritesInATransparentRing) {
  std::vector<VMPtr<tq::Gob>> sprites;
  for (uint32_t seed = 0; seed < 4; ++seed) {
    std::mt19937 random(seed + 40);
    // Each sprite is 10 x 9 pixels with a random alpha byte over a random colour.
    VMPtr<VMArray<int32_t>> argb = VMArray<int32_t>::create(10 * 9);
    for (int32_t i = 0; i < argb->length; ++i) {
      argb->at(i) = static_cast<int32_t>((random() % 256) << 24 | (random() & 0xFFFFFF));
    }
    sprites.push_back(tq::Gob::create(argb, 10, 9, 1));
    // This checks that Gob::create picked drawMode 3 for these pixels, the mode this test is
    // about.
    ASSERT_EQ(sprites.back()->drawMode, 3);
  }
  VMPtr<CellLayer> buffered = layer(true, true, false);
  VMPtr<CellLayer> plain = layer(false, true, false);
  for (VMPtr<CellLayer> l : {buffered, plain}) {
    l->setPoolCapacity(12);
    // The 12 entries sit at x = 3, 30, ..., 138 and y = 4 or 34. A step of 27 across and 30 down
    // is wider than 10 and taller than 9, so no two overlap.
    for (int32_t i = 0; i < 12; ++i) l->addPoolObject(sprites[i % 4], 3 + 27 * (i % 6), 4 + 30 * (i / 6), i % 4);
    l->setObjectCapacity(2);
    l->addObject(sprites[1], 70, 70, 0);
  }
  std::mt19937 random(5);
  for (int step = 0; step < 120; ++step) {
    const int32_t dx = static_cast<int32_t>(random() % 11) - 5, dy = static_cast<int32_t>(random() % 11) - 5;
    // Steps 39, 79 and 119 jump to a random place. Every other step scrolls by -5 to 5 on each
    // axis.
    const int32_t x = step % 40 == 39 ? static_cast<int32_t>(random() % 120) - 20 : plain->getX() + dx;
    const int32_t y = step % 40 == 39 ? static_cast<int32_t>(random() % 80) - 20 : plain->getY() + dy;
    for (VMPtr<CellLayer> l : {buffered, plain}) l->setPosition(x, y);
    ASSERT_EQ(shown(buffered, true), shown(plain, true)) << "step " << step << " at " << x << "," << y;
  }
}

TEST_F(Buffering, PoolChangesKeepTheDrawingOrder) {
  using Step = std::function<void(VMPtr<CellLayer>)>;
  struct Case {
    const char* name;
    // Each step runs on both layers, and both are painted and compared after every step.
    std::vector<Step> steps;  // a paint follows each
  };
  VMPtr<tq::Gob> red = randomSprite(12, 12, 0, 0, 21);
  VMPtr<tq::Gob> blue = randomSprite(12, 12, 0, 0, 22);
  VMPtr<tq::Gob> green = randomSprite(12, 12, 0, 0, 23);
  const Case cases[] = {
      {"two moves in list order unlike handle order",
       {[&](VMPtr<CellLayer> l) {
          l->addPoolObject(red, 2, 2, 0);
          l->addPoolObject(blue, 16, 2, 0);
          l->addPoolObject(green, 30, 2, 0);
        },
        [&](VMPtr<CellLayer> l) {
          // The handle is freed and reused by the add, but the entry goes to the end of the list.
          // Drawing order is now blue, green, red, while red holds handle 0.
          l->removePoolObject(0);
          EXPECT_EQ(l->addPoolObject(red, 2, 20, 0), 0);  // last in the list
        },
        [&](VMPtr<CellLayer> l) {
          // The two moves come in handle order 0 then 1, which is the reverse of their order in
          // the list.
          l->setPoolObject(red, 4, 22, 0, 0);
          l->setPoolObject(blue, 20, 24, 0, 1);
        }}},
      {"an entry moving into view under a listed one",
       {[&](VMPtr<CellLayer> l) {
          // At x = 200 the red entry starts out of the 48-pixel view. Blue is added after it, so
          // blue is drawn above red.
          l->addPoolObject(red, 200, 2, 0);
          l->addPoolObject(blue, 10, 10, 0);
        },
        [&](VMPtr<CellLayer> l) { l->setPoolObject(red, 14, 14, 0, 0); },
        // The cells under both are redrawn with the pool over them.
        [&](VMPtr<CellLayer> l) {
          // Cells (0..3, 0..3) cover pixels 0 to 31, under both entries, and all refer to animated
          // cell -1.
          for (int32_t r = 0; r < 4; ++r) {
            for (int32_t c = 0; c < 4; ++c) l->setCell(c, r, -1);
          }
        },
        [&](VMPtr<CellLayer> l) { l->setAnimatedCell(-1, 7); }}},
      {"an entry removed while another moves over its place",
       {[&](VMPtr<CellLayer> l) {
          l->addPoolObject(red, 4, 4, 0);
          l->addPoolObject(blue, 30, 20, 0);
        },
        [&](VMPtr<CellLayer> l) {
          // Blue moves over red's place in the same step that removes red. Green then takes the
          // freed handle with a different last argument.
          l->setPoolObject(blue, 8, 8, 0, 1);
          l->removePoolObject(0);
          l->addPoolObject(green, 6, 6, 1);
        }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VMPtr<CellLayer> buffered = layer(true, false, false);
    VMPtr<CellLayer> plain = layer(false, false, false);
    // Every case adds at most three entries.
    for (VMPtr<CellLayer> l : {buffered, plain}) l->setPoolCapacity(4);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i](buffered);
      c.steps[i](plain);
      EXPECT_EQ(shown(buffered, false), shown(plain, false)) << "after step " << i;
    }
  }
}

TEST_F(Buffering, RedrawsOnlyWhatChangedOrScrolledIntoView) {
  struct Case {
    const char* name;
    int32_t x, y;
    std::function<void(VMPtr<CellLayer>)> change;
    const char* redrawn;
  };
  // This returns a change that moves the layer to (x, y).
  auto moveTo = [](int32_t x, int32_t y) { return [=](VMPtr<CellLayer> l) { l->setPosition(x, y); }; };
  // 9 covers the map and logs every area drawn but an only-pool pass; 8
  // is a small entry at (20, 20) after it in the pool.
  const Case cases[] = {
      {"nothing changed", 16, 0, [](VMPtr<CellLayer>) {}, ""},
      {"3 pixels right", 16, 0, moveTo(19, 0), "9[16,0,3,40]"},
      {"3 pixels left", 16, 0, moveTo(13, 0), "9[13,0,3,40]"},
      {"3 pixels right from a negative position", -16, 0, moveTo(-13, 0), "9[32,0,3,40]"},
      {"3 pixels down, the strip in two pieces of the ring", 16, 0, moveTo(16, 3), "9[16,0,32,3] 9[0,0,16,3]"},
      {"a view or more on both axes: the whole view once", 16, 0, moveTo(64, 40), "9[16,0,32,40] 9[0,0,16,40]"},
      {"a cell set: the whole view", 0, 0, [](VMPtr<CellLayer> l) { l->setCell(0, 0, 2); },
       "9[0,0,48,40] 8[0,0,48,40]"},
      {"an animated cell set: its visible cells", 0, 0, [](VMPtr<CellLayer> l) { l->setAnimatedCell(-3, 5); },
       "9[8,8,8,8] 9[40,16,8,8]"},
      {"a pool entry added: the pool from it drawn over the ring", 0, 0,
       [this](VMPtr<CellLayer> l) {
         VMPtr<Probe> p = Probe::_VM_new()->_VM_init(&log, 7, 4, 4, 0, 0);
         p->logClip = true;
         l->addPoolObject(p, 2, 2, 0);
       },
       "7[0,0,48,40]"},
      {"a pool entry moved: its old place redrawn, then the pool from it", 0, 0,
       [](VMPtr<CellLayer> l) { l->setPoolObject(l->poolObjects->get(1), 30, 10, 0, 1); },
       "9[20,20,4,4] 8[0,0,48,40]"},
      {"a pool entry removed: its place redrawn", 0, 0, [](VMPtr<CellLayer> l) { l->removePoolObject(1); },
       "9[20,20,4,4]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VMPtr<CellLayer> l = layer(true, false, false);
    // A new animated cell at cells (1, 1), (5, 2) and (15, 1), out of view.
    const int32_t cell = l->createAnimatedCell(4);
    // The helper already made -1 and -2.
    EXPECT_EQ(cell, -3);
    for (auto [col, row] : {std::pair{1, 1}, std::pair{5, 2}, std::pair{15, 1}}) l->setCell(col, row, cell);
    l->setPoolCapacity(4);
    // Placed at -16000, this 40000-pixel entry covers -16000 to 24000 on both axes, so every area
    // redrawn anywhere in the map is logged under id 9.
    VMPtr<Probe> cover = Probe::_VM_new()->_VM_init(&log, 9, 40000, 40000, 0, 0);
    cover->logClip = true;
    VMPtr<Probe> small = Probe::_VM_new()->_VM_init(&log, 8, 4, 4, 0, 0);
    small->logClip = true;
    l->addPoolObject(cover, -16000, -16000, 0);
    // The small entry is added second, taking handle 1, so it is drawn after the cover. Its 4 x 4
    // place at (20, 20) is what a move or remove redraws.
    l->addPoolObject(small, 20, 20, 0);
    l->setPosition(c.x, c.y);
    VMPtr<Graphics> g = Image::createImage(kW, kH)->getGraphics();
    l->paint(g);
    // The first paint fills the whole ring. Dropping its log leaves only what the change redraws.
    take(log);
    c.change(l);
    l->paint(g);
    EXPECT_EQ(take(log), c.redrawn);
  }
}

TEST_F(Buffering, TheRingIsCopiedOutInAtMostFourRegions) {
  // The copies are logged by GridCanvas::paintRegion, so a canvas must exist for them to be
  // recorded.
  VMPtr<GridCanvas> canvas = makeGridCanvas();
  VMPtr<java::lang::Thread> thread = tq::TqCanvas::canvasThread;
  struct Case {
    int32_t x, y;
    const char* copies;
  };
  const Case cases[] = {
      {0, 0, "(0,0,48,40)->(0,0)"},
      {kW + 10, 0, "(10,0,38,40)->(0,0) (0,0,10,40)->(38,0)"},
      {-kW, 5, "(0,5,48,35)->(0,0) (0,0,48,5)->(0,35)"},
      {-3, -5, "(45,35,3,5)->(0,0) (0,35,45,5)->(3,0) (45,0,3,35)->(0,5) (0,0,45,35)->(3,5)"},
  };
  VMPtr<CellLayer> l = layer(true, true, false);
  VMPtr<Graphics> g = Image::createImage(kW, kH)->getGraphics();
  for (const Case& c : cases) {
    l->setPosition(c.x, c.y);
    canvas->copies.clear();
    l->paint(g);
    EXPECT_EQ(take(canvas->copies), c.copies);
  }
  // Arguments are (buffered, separate, transparent, width, height). A zero width is rejected, and
  // so is a height of -1.
  EXPECT_THROW(CellLayer::_VM_new()->_VM_init(1, 0, 0, 0, 10), java::lang::IllegalArgumentException*);
  EXPECT_THROW(CellLayer::_VM_new()->_VM_init(1, 0, 1, 10, -1), java::lang::IllegalArgumentException*);
  // The canvas, never shown, ends its thread.
  finish(VMPtr<enginetest::ProbeCanvas>(canvas), thread);
}

TEST_F(Buffering, ClearingEmptiesTheAreaAndKeepsTheGraphicsState) {
  for (uint8_t transparent : {0, 1}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    VMPtr<CellLayer> l = CellLayer::_VM_new()->_VM_init(1, 0, transparent, kW, kH);
    // The ring's own Graphics is filled directly, so clearArea is seen on the ring pixels alone.
    VMPtr<Graphics> g = l->bufferGraphics;
    // Opaque pixels first: in mode 1 a fill copies its alpha.
    if (transparent) g->setDrawMode(1, 0);
    g->setARGBColor(static_cast<int32_t>(0xFF3366CCu));
    g->fillRect(0, 0, kW, kH);
    // A draw mode and colour unlike the clear's are set first, so the checks after clearArea show
    // it puts them back.
    g->setDrawMode(0, 0);
    g->setARGBColor(static_cast<int32_t>(0x80123456u));
    l->clearArea(g, 5, 6, 10, 7);
    EXPECT_EQ(g->getDrawMode(), 0);
    EXPECT_EQ(g->getARGBColor(), static_cast<int32_t>(0x80123456u));
    const std::vector<int32_t> ring = pixels(l->bufferImage);
    // A transparent ring clears to alpha 0, with only alpha checked. An opaque ring clears to
    // opaque black.
    const uint32_t cleared = transparent ? 0 : 0xFF000000u;
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) {
        // clearArea(5, 6, 10, 7) covers x 5 to 14 and y 6 to 12.
        const bool inside = x >= 5 && x < 15 && y >= 6 && y < 13;
        const uint32_t p = static_cast<uint32_t>(ring[y * kW + x]);
        if (inside) {
          EXPECT_EQ(transparent ? p >> 24 : p, cleared) << x << "," << y;
        } else {
          // Outside the rectangle the opaque fill must stay.
          EXPECT_EQ(p >> 24, 0xFFu) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Buffering, WarmPaintsAllocateNothing) {
  VMPtr<tq::Gob> sprite = randomSprite(6, 6, -3, -3, 8);
  for (uint8_t buffered : {0, 1}) {
    SCOPED_TRACE(buffered ? "buffered" : "unbuffered");
    VMPtr<CellLayer> l = layer(buffered, true, false);
    l->setObjectCapacity(40);
    for (int32_t i = 0; i < 40; ++i) l->addObject(sprite, i * 7 % 160, i * 13 % 96, i % 4);
    l->setPlayerCapacity(4);
    l->addPlayer(BlinkingPlayer::_VM_new()->_VM_init(), 20, 20);
    l->addPlayer(sprite, 30, 30);
    l->setPoolCapacity(20);
    for (int32_t i = 0; i < 20; ++i) l->addPoolObject(sprite, i * 11 % 160, i * 5 % 96, 0);
    VMPtr<Graphics> g = Image::createImage(kW, kH)->getGraphics();
    auto frame = [&](int32_t i) {
      l->setPosition(i * 3 % 200 - 50, i * 7 % 120 - 30);
      // Each frame moves one of the 20 pool entries, by handle i % 20, and changes animated cell
      // -1.
      l->setPoolObject(sprite, i % 160, i * 2 % 96, i % 4, i % 20);
      l->setAnimatedCell(-1, i % 12);
      if (i % 25 == 0) l->setCell(i % kColumns, 0, i % 12);
      // Every tenth frame removes with a null paintable and CellLayer::kAny for the other three
      // keys, then adds an entry, so pool removal and reuse happen during the measured frames.
      if (i % 10 == 0) l->removePoolObject(VMPtr<tq::Paintable>(), CellLayer::kAny, CellLayer::kAny, CellLayer::kAny);
      if (i % 10 == 0) l->addPoolObject(sprite, i, i, 1);
      enginetest::TestClock::now += 16;
      l->paint(g);
    };
    // Frame 0 runs every branch once before the count is read, so anything first made on first use
    // is not counted.
    for (int32_t i = 0; i < 5; ++i) frame(i);
    const uint64_t before = _VM_heapState().allocated;
    for (int32_t i = 5; i < 105; ++i) frame(i);
    // 100 frames, including ones that set a cell (25, 50, 75, 100) and ones that remove and add,
    // must leave the heap's allocated count unchanged.
    EXPECT_EQ(_VM_heapState().allocated, before);
  }
}

}  // namespace
}  // namespace gridtest
