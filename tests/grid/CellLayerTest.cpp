// The grid layer: tiles cut from a tile set, cell values and animated
// cells, and painting compared pixel for pixel with a brute-force painter
// over a table of scroll positions (off every edge, negative, a map
// narrower than the view) and clips, and over maps of runs of neighbouring
// tiles (drawn one blit a run) at random scrolls and clips; the caller's
// clip is kept.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DisplayFixture.h"
#include "GridFixtures.h"
#include "java_lang_ArrayIndexOutOfBoundsException.h"
#include "java_lang_IllegalArgumentException.h"
#include "tq_CellLayer.h"
#include "tq_TqCanvas.h"

namespace {

using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using tq::CellLayer;

// A 48-pixel square view spans 6 cells of 8 on each axis, or 7 when the position falls inside a
// cell.
constexpr int32_t kView = 48;
constexpr int32_t kCell = 8;

class Grid : public DisplayFixture {
 protected:
  // A tile set of `across` x `down` cells of kCell, each pixel a colour of
  // its own.
  static VMPtr<Image> tileSet(int32_t across, int32_t down) {
    const int32_t w = across * kCell;
    const int32_t h = down * kCell;
    VMPtr<VMArray<int32_t>> argb = VMArray<int32_t>::create(w * h);
    // Every pixel is opaque and gets its own colour, so a pixel taken from the wrong tile or
    // offset shows in the compare.
    for (int32_t i = 0; i < w * h; ++i) argb->at(i) = static_cast<int32_t>(0xFF000000u | (i * 2654435761u >> 8));
    return Image::createRGBImage(argb, w, h, 0);
  }
  static std::vector<int32_t> pixels(VMPtr<Image> image) {
    const int32_t w = image->getWidth();
    const int32_t h = image->getHeight();
    VMPtr<VMArray<int32_t>> rgb = VMArray<int32_t>::create(w * h);
    // A scanlength of w reads the whole image row by row into one array.
    image->getRGB(rgb, 0, w, 0, 0, w, h);
    return std::vector<int32_t>(rgb->elements(), rgb->elements() + rgb->length);
  }
  // What the layer should show in a kView x kView image under the clip,
  // drawn a pixel at a time from the tile set.
  static std::vector<int32_t> bruteForce(VMPtr<CellLayer> layer, VMPtr<Image> tiles, int32_t clipX, int32_t clipY,
                                         int32_t clipW, int32_t clipH) {
    VMPtr<Image> out = Image::createImage(kView, kView);
    VMPtr<Graphics> g = out->getGraphics();
    const int32_t across = tiles->getWidth() / kCell;
    // Only pixels inside both the clip and the 48 x 48 image are drawn. An empty or negative clip
    // draws none.
    for (int32_t y = std::max(clipY, 0); y < std::min(clipY + clipH, kView); ++y) {
      for (int32_t x = std::max(clipX, 0); x < std::min(clipX + clipW, kView); ++x) {
        // Map coordinates are the layer position plus the view pixel. Pixels outside the map's
        // columns x 8 by rows x 8 stay unpainted.
        const int32_t mx = layer->getX() + x;
        const int32_t my = layer->getY() + y;
        if (mx < 0 || my < 0 || mx >= layer->getColumns() * kCell || my >= layer->getRows() * kCell) continue;
        int32_t v = layer->getCell(mx / kCell, my / kCell);
        // A negative cell value is an animated cell and is resolved to its current value.
        if (v < 0) v = layer->getAnimatedCell(v);
        // The low 12 bits minus 1 give the tile index, so high bits are ignored and 0 is empty.
        const int32_t t = (v & 4095) - 1;
        if (t < 0) continue;
        // The tile's place in the set is row by row. With 3 tiles across, tile 4 is at column 1,
        // row 1, so (8, 8) plus the offset inside the cell. 20 is TOP | LEFT.
        g->drawRegion(tiles, t % across * kCell + mx % kCell, t / across * kCell + my % kCell, 1, 1, 0, x, y, 20);
      }
    }
    return pixels(out);
  }
  static std::vector<int32_t> painted(VMPtr<CellLayer> layer, int32_t clipX, int32_t clipY, int32_t clipW,
                                      int32_t clipH) {
    VMPtr<Image> out = Image::createImage(kView, kView);
    VMPtr<Graphics> g = out->getGraphics();
    g->setClip(clipX, clipY, clipW, clipH);
    // The clip is read back before painting and checked again after it, so paint must restore the
    // caller's clip.
    const std::vector<int32_t> clip = {g->getClipX(), g->getClipY(), g->getClipWidth(), g->getClipHeight()};
    layer->paint(g);
    EXPECT_EQ(clip, std::vector<int32_t>({g->getClipX(), g->getClipY(), g->getClipWidth(), g->getClipHeight()}));
    return pixels(out);
  }
  // A columns x rows map of random values: empty cells, tiles with high
  // bits set and references to two animated cells.
  static VMPtr<CellLayer> randomMap(VMPtr<Image> tiles, int32_t columns, int32_t rows, uint8_t separate,
                                    uint32_t seed) {
    // The arguments are (buffered = 0, separate, transparent = 0, width, height).
    VMPtr<CellLayer> layer = CellLayer::_VM_new()->_VM_init(0, separate, 0, kView, kView);
    layer->setTiles(columns, rows, tiles, kCell, kCell);
    const int32_t tileCount = (tiles->getWidth() / kCell) * (tiles->getHeight() / kCell);
    const int32_t a = layer->createAnimatedCell(2);
    const int32_t b = layer->createAnimatedCell(0);
    std::mt19937 random(seed);
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        const int32_t pick = static_cast<int32_t>(random() % (tileCount + 4));
        // Tile values get random bits 12 to 14 set, which painting must ignore. With 6 tiles,
        // picks 0 to 5 are tiles, 6 is empty, and 7 and 9 go to a while 8 goes to b.
        const int32_t value = pick < tileCount ? (pick + 1) | (random() % 8) << 12 : pick == tileCount ? 0 : pick % 2 ? a : b;
        layer->setCell(c, r, value);
      }
    }
    // Value tileCount shows the last tile, since the tile index is the value minus 1.
    layer->setAnimatedCell(b, tileCount);
    return layer;
  }
};

TEST_F(Grid, TilesAreCutFromTheSetRowByRow) {
  VMPtr<CellLayer> layer = CellLayer::create(kView, kView);
  VMPtr<Image> set = Image::createImage(100, 40);
  // A 100 x 40 set of 32 x 16 tiles holds 3 across and 2 down, so 6 tiles. The 4 and 8 leftover
  // pixels are not cut.
  layer->setTiles(4, 3, set, 32, 16);
  ASSERT_EQ(layer->tileX->length, 6);
  const int32_t xs[] = {0, 32, 64, 0, 32, 64};
  const int32_t ys[] = {0, 0, 0, 16, 16, 16};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(layer->tileX->at(i), xs[i]);
    EXPECT_EQ(layer->tileY->at(i), ys[i]);
  }
  VMPtr<VMArray<int32_t>> argb = VMArray<int32_t>::create(100 * 40);
  layer->setTileSet(tq::Gob::create(argb, 100, 40, 0), 32, 16);
  EXPECT_EQ(layer->tileX->length, 6);
  EXPECT_EQ(layer->tileY->at(5), 16);
  // The column count set by setTiles stays after setTileSet.
  EXPECT_EQ(layer->getColumns(), 4);
  for (auto [w, h] : {std::pair{0, 8}, std::pair{8, 0}, std::pair{-8, 8}}) {
    EXPECT_THROW(layer->setTiles(2, 2, set, w, h), java::lang::IllegalArgumentException*);
    EXPECT_THROW(layer->setTileSet(tq::Gob::create(argb, 100, 40, 0), w, h), java::lang::IllegalArgumentException*);
  }
  EXPECT_THROW(layer->setTiles(-1, 2, set, 8, 8), java::lang::IllegalArgumentException*);
  // 70000 x 70000 cells is more than an int32 count holds.
  EXPECT_THROW(layer->setTiles(70000, 70000, set, 8, 8), java::lang::IllegalArgumentException*);
}

TEST_F(Grid, CellValues) {
  VMPtr<CellLayer> layer = CellLayer::create(kView, kView);
  layer->setTiles(3, 2, tileSet(2, 2), kCell, kCell);
  // The flag is cleared first so the check after setCell shows that setCell sets it.
  layer->cellsChanged = 0;
  layer->setCell(2, 1, -3);
  EXPECT_TRUE(layer->cellsChanged);
  EXPECT_EQ(layer->getCell(2, 1), -3);
  layer->setCell(0, 0, 0x12345);
  // Only the low 16 bits of a cell value are kept, so 0x12345 reads back as 0x2345.
  EXPECT_EQ(layer->getCell(0, 0), 0x2345);
  // Animated cells are numbered -1, -2 and so on, in the order they are made. Each starts at the
  // value given.
  EXPECT_EQ(layer->createAnimatedCell(4), -1);
  EXPECT_EQ(layer->createAnimatedCell(7), -2);
  layer->setAnimatedCell(-1, 9);
  EXPECT_EQ(layer->getAnimatedCell(-1), 9);
  EXPECT_EQ(layer->getAnimatedCell(-2), 7);
  // clearTiles drops the cells, the tile image and the animated cells together.
  layer->clearTiles();
  EXPECT_FALSE(layer->cells);
  EXPECT_FALSE(layer->tileImage);
  EXPECT_FALSE(layer->animatedCells);
  // A layer without cells paints nothing and keeps the clip.
  EXPECT_EQ(painted(layer, 0, 0, kView, kView), pixels(Image::createImage(kView, kView)));
}

struct View {
  const char* name;
  int32_t columns, rows;
  int32_t x, y;
  int32_t clipX, clipY, clipW, clipH;
};

TEST_F(Grid, PaintsWhatTheBruteForcePainterPaints) {
  const View views[] = {
      {"inside, on cell edges", 12, 12, 16, 8, 0, 0, kView, kView},
      {"inside, part cells", 12, 12, 5, 3, 0, 0, kView, kView},
      {"negative position", 12, 12, -13, -21, 0, 0, kView, kView},
      {"past the right and bottom edges", 12, 12, 70, 85, 0, 0, kView, kView},
      {"entirely off the map to the left", 12, 12, -500, 4, 0, 0, kView, kView},
      {"entirely off the map below", 12, 12, 4, 500, 0, 0, kView, kView},
      {"far positions do not wrap", 12, 12, 0x7FFFFFF0, -0x7FFFFFF0, 0, 0, kView, kView},
      {"a map narrower and lower than the view", 3, 2, -5, -7, 0, 0, kView, kView},
      {"a clip inside the layer", 12, 12, 5, 3, 7, 9, 20, 13},
      {"a clip reaching past the layer", 12, 12, 5, 3, 30, 40, 100, 100},
      {"a clip at negative coordinates", 12, 12, 5, 3, -10, -10, 25, 30},
      {"an empty clip", 12, 12, 5, 3, 10, 10, 0, 0},
  };
  VMPtr<Image> tiles = tileSet(3, 2);
  for (uint8_t separate : {0, 1}) {
    for (const View& v : views) {
      SCOPED_TRACE(v.name);
      SCOPED_TRACE(separate ? "separate tiles" : "one tile set");
      // The same seed gives both tile modes the same map, so only the painting path differs.
      VMPtr<CellLayer> layer = randomMap(tiles, v.columns, v.rows, separate, 7);
      layer->setPosition(v.x, v.y);
      EXPECT_EQ(painted(layer, v.clipX, v.clipY, v.clipW, v.clipH),
                bruteForce(layer, tiles, v.clipX, v.clipY, v.clipW, v.clipH));
    }
  }
}

// A map made as backgrounds are: runs of cells showing tiles that follow
// each other in the tile set (some running past the end of a tile-set row),
// with empty cells, animated cells and high bits between and inside them.
VMPtr<CellLayer> runMap(VMPtr<Image> tiles, int32_t columns, int32_t rows, uint8_t separate, uint32_t seed) {
  VMPtr<CellLayer> layer = CellLayer::_VM_new()->_VM_init(0, separate, 0, kView, kView);
  layer->setTiles(columns, rows, tiles, kCell, kCell);
  const int32_t tileCount = (tiles->getWidth() / kCell) * (tiles->getHeight() / kCell);
  std::mt19937 random(seed);
  for (int32_t r = 0; r < rows; ++r) {
    // tile and left hold the current run: the next tile to show and the cells remaining in it. A
    // new run starts at a random tile and lasts 1 to 7 cells.
    int32_t tile = 0;
    int32_t left = 0;
    for (int32_t c = 0; c < columns; ++c) {
      if (left == 0) {
        tile = static_cast<int32_t>(random() % tileCount);
        left = 1 + static_cast<int32_t>(random() % 7);
      }
      --left;
      // tile % tileCount wraps a run from the last tile back to tile 0. One value in four gets
      // bits 12 and 13 set.
      const int32_t value = (tile % tileCount + 1) | (random() % 4 == 0 ? 0x3000 : 0);
      ++tile;
      // One cell in twelve is emptied, and one in twelve gets an animated cell of its own holding
      // the same value, which may or may not join the run.
      switch (random() % 12) {
        case 0: layer->setCell(c, r, 0); break;
        case 1: layer->setCell(c, r, layer->createAnimatedCell(value)); break;
        default: layer->setCell(c, r, value); break;
      }
    }
  }
  return layer;
}

TEST_F(Grid, RunsOfNeighbouringTilesPaintWhatTheBruteForcePainterPaints) {
  VMPtr<Image> tiles = tileSet(5, 3);
  std::mt19937 random(23);
  // This is an inclusive pick. For example, pick(1, 14) gives 1 to 14 columns.
  auto pick = [&](int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(random() % uint32_t(hi - lo + 1)); };
  for (uint8_t separate : {0, 1}) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      VMPtr<CellLayer> layer = runMap(tiles, pick(1, 14), pick(1, 10), separate, seed);
      layer->setPosition(pick(-60, 120), pick(-60, 100));
      // Every third seed draws a random clip, which may be empty or reach past the view.
      const bool clipped = seed % 3 == 0;
      const int32_t clipX = clipped ? pick(-10, 40) : 0, clipY = clipped ? pick(-10, 40) : 0;
      const int32_t clipW = clipped ? pick(0, 50) : kView, clipH = clipped ? pick(0, 50) : kView;
      SCOPED_TRACE("seed " + std::to_string(seed) + (separate ? ", separate tiles" : ""));
      ASSERT_EQ(painted(layer, clipX, clipY, clipW, clipH), bruteForce(layer, tiles, clipX, clipY, clipW, clipH));
    }
  }
}

TEST_F(Grid, ARunOfNeighbouringTilesIsOneBlit) {
  // Each row of the 10 x 8 map shows tiles 0..9 of a 5 x 2 tile set: two
  // runs, as tile 5 starts the set's second row. The 48-pixel view covers
  // 6 rows, and 6 or 7 columns.
  struct Case {
    const char* name;
    int32_t x, y;
    // This empties that column in every row.
    int32_t emptyColumn;  // a column of empty cells, -1 for none
    uint8_t separate;
    int32_t blits;
  };
  const Case cases[] = {
      {"on cell edges: one run and the start of the next", 0, 0, -1, 0, 12},
      {"part cells at both ends", 3, 5, -1, 0, 14},
      {"only the second run", 40, 0, -1, 0, 6},
      {"an empty cell splits the first run", 0, 0, 2, 0, 18},
      {"separate tiles: one blit a cell", 3, 5, -1, 1, 49},
  };
  VMPtr<Image> tiles = tileSet(5, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VMPtr<CellLayer> layer = CellLayer::_VM_new()->_VM_init(0, c.separate, 0, kView, kView);
    layer->setTiles(10, 8, tiles, kCell, kCell);
    const int32_t animated = layer->createAnimatedCell(4);
    for (int32_t r = 0; r < 8; ++r) {
      // Column 3 holds an animated cell of value 4, which is tile 3, the same tile as its
      // neighbours' sequence. The blit counts above count it inside the run.
      for (int32_t col = 0; col < 10; ++col) layer->setCell(col, r, col == 3 ? animated : col + 1);
      if (c.emptyColumn >= 0) layer->setCell(c.emptyColumn, r, 0);
    }
    layer->setPosition(c.x, c.y);
    VMPtr<gridtest::BlitCounter> g = gridtest::BlitCounter::make(kView, kView);
    layer->paint(g);
    EXPECT_EQ(g->blits, c.blits);
    EXPECT_EQ(gridtest::pixels(g->target), bruteForce(layer, tiles, 0, 0, kView, kView));
  }
}

TEST_F(Grid, AnAnimatedCellChangesEveryCellReferringToIt) {
  VMPtr<Image> tiles = tileSet(3, 2);
  VMPtr<CellLayer> layer = randomMap(tiles, 6, 6, 0, 3);
  const int32_t cell = layer->createAnimatedCell(1);
  // The new animated cell sits on the diagonal cells (0, 0) to (5, 5). All of them are visible at
  // (0, 0).
  for (int32_t i = 0; i < 6; ++i) layer->setCell(i, i, cell);
  layer->setPosition(0, 0);
  const std::vector<int32_t> before = painted(layer, 0, 0, kView, kView);
  layer->setAnimatedCell(cell, 5);
  const std::vector<int32_t> after = painted(layer, 0, 0, kView, kView);
  // Going from tile 0 to tile 4 must change the image, and the result must still match the
  // brute-force painter.
  EXPECT_NE(before, after);
  EXPECT_EQ(after, bruteForce(layer, tiles, 0, 0, kView, kView));
}

TEST_F(Grid, ATileBeyondTheSetIsAnIndexError) {
  VMPtr<CellLayer> layer = CellLayer::create(kView, kView);
  layer->setTiles(2, 2, tileSet(2, 1), kCell, kCell);
  // A set of 2 x 1 tiles has indices 0 and 1. Value 3 is index 2, so paint must throw rather than
  // draw it.
  layer->setCell(1, 1, 3);
  VMPtr<Graphics> g = Image::createImage(kView, kView)->getGraphics();
  EXPECT_THROW(layer->paint(g), java::lang::ArrayIndexOutOfBoundsException*);
}

}  // namespace
