// The list menu: rows, gap and offsets from the bounds and the row frame,
// the touch boxes and arrow regions it registers, taps, the press
// animation, disabled rows, and what dispose gives back.

#include <gtest/gtest.h>

#include <vector>

#include "UiEnv.h"
#include "tq_input_PointerInputKeyManager.h"
#include "ui_ListMenu.h"
#include "ui_ResManager.h"

using gametest::kRowHeight;
using gametest::kRowWidth;
using gametest::RecordingGraphics;
using gametest::UiEnv;
using tq::input::PointerInputKeyManager;
using ui::ListMenu;
using ui::Pointer;

namespace {

// A list in (20, 40, 200, 200) with ids 11, 12, ...
VMPtr<ListMenu> makeList(int32_t entries, std::vector<int32_t> ids = {}) {
  VMPtr<ListMenu> list = ListMenu::_VM_new();
  list->_VM_init();
  list->setActive(1);
  list->setBounds(20, 40, 200, 200);
  list->setIdCount(entries);
  for (int32_t i = 0; i < entries; ++i) {
    // Ids given in the vector win index by index and the rest count from 11, so makeList(3, {11,
    // 0, 13}) holds 11, 0, 13 and makeList(3) holds 11, 12, 13.
    list->ids->at(i) = i < static_cast<int32_t>(ids.size()) ? ids[i] : 11 + i;
  }
  // Layout runs last because the rows, gap and touch boxes it sets up depend on the bounds and the
  // ids filled in above.
  list->layout();
  return list;
}

std::vector<int32_t> rowTops(const VMPtr<ListMenu>& list) {
  std::vector<int32_t> out;
  VMPtr<VMArray<int32_t, 2>> rects = list->getItemRects();
  for (int32_t i = 0; i < rects->length; ++i) out.push_back(rects->get(i)->at(1));
  return out;
}

TEST(ListMenu, RowsShareTheFreeHeight) {
  struct Case {
    int32_t entries;
    int32_t rows, gap;
    std::vector<int32_t> tops;
    int32_t minOffsetY;
  };
  // The tops imply rows 40 high in a 200-high box: three rows leave 80 free, four gaps of 20; one
  // row leaves 160, two gaps of 80; seven entries fit five rows with no gap, and the two hidden
  // rows give a scroll limit of -2 x 40 = -80.
  const std::vector<Case> cases = {
      {3, 3, 20, {60, 120, 180}, 0},
      {7, 5, 0, {40, 80, 120, 160, 200}, -80},
      {1, 1, 80, {120}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.entries);
    UiEnv e;
    VMPtr<ListMenu> list = makeList(k.entries);
    EXPECT_TRUE(list->isListMode());
    EXPECT_EQ(list->visibleRows, k.rows);
    EXPECT_EQ(list->rowGap, k.gap);
    EXPECT_EQ(list->cellOffsetX, (200 - kRowWidth) / 2);
    EXPECT_EQ(rowTops(list), k.tops);
    EXPECT_EQ(Pointer::offsetMinY, k.minOffsetY);
    // One touch box per visible row, at the row's screen position, while the box area covers the
    // whole 200-high bounds.
    ASSERT_EQ(Pointer::boxes->length, k.rows);
    EXPECT_EQ(Pointer::boxes->get(0)->y, k.tops[0]);
    EXPECT_EQ(Pointer::boxes->get(0)->x, 20 + (200 - kRowWidth) / 2);
    EXPECT_EQ(Pointer::boxes->get(0)->height, kRowHeight);
    EXPECT_EQ(Pointer::boxArea->height, 200);
  }
}

TEST(ListMenu, AnIdArrayShorterThanTheRowsThatFitSetsTheRows) {
  UiEnv e;
  VMPtr<ListMenu> list = ListMenu::_VM_new();
  list->_VM_init();
  list->setBounds(20, 40, 200, 200);
  list->setIdCount(4);
  // The two-entry array replaces the one sized by setIdCount, and the row count follows the
  // array's length rather than the count of 4.
  list->setIds(VMArray<int32_t>::create(2));
  list->layout();
  EXPECT_EQ(list->visibleRows, 2);
}

TEST(ListMenu, ATapAnswersTheRowsIdAndADisabledRowNothing) {
  UiEnv e;
  VMPtr<ListMenu> list = makeList(3, {11, 0, 13});
  const int32_t x = 120;
  // Rows start at 60, 120 and 180, so y 65 lands in row 0; while the finger stays down the row is
  // selected but nothing counts as touched yet.
  e.press(x, 60 + 5);
  list->pollInput();
  EXPECT_EQ(list->selectedRow, 0);
  EXPECT_EQ(list->getSelectedId(), 11);
  EXPECT_EQ(list->getTouchedId(), -1);
  e.release(x, 180 + 5);
  list->pollInput();
  EXPECT_EQ(list->selectedRow, -1);
  // The press began on row 0: let go over row 2, it chooses nothing.
  EXPECT_EQ(list->getTouchedId(), -1);
  e.tap(x, 180 + 5);
  list->pollInput();
  EXPECT_EQ(list->getTouchedId(), 13);
  EXPECT_EQ(list->getTouchedIndex(), 2);
  // Row 1 carries id 0: the tap still records it as the touched row, yet getTouchedId answers -1
  // as for no row.
  e.tap(x, 120 + 5);
  list->pollInput();
  EXPECT_EQ(list->touchedRow, 1);
  EXPECT_EQ(list->getTouchedId(), -1);
  e.tap(x, 50);  // in the gap above the first row
  list->pollInput();
  EXPECT_EQ(list->getTouchedId(), -1);
}

TEST(ListMenu, ThePressAnimationShowsOnlyWhileDownOnTheSelectedRow) {
  UiEnv e;
  VMPtr<ListMenu> list = makeList(3);
  const int32_t x = 20 + (200 - kRowWidth) / 2;
  // Each check paints into a fresh recording and looks one pixel inside the top-left corner of the
  // row starting at `top`.
  auto markAt = [&](int32_t top) {
    VMPtr<RecordingGraphics> g = e.graphics();
    list->paint(g);
    return g->shows(x + 1, top + 1, gametest::kMarkColour);
  };
  EXPECT_FALSE(markAt(60));  // pointer up, selected row 0
  e.press(x + 5, 120 + 5);
  list->pollInput();
  EXPECT_TRUE(markAt(120));
  EXPECT_FALSE(markAt(60));
  e.release(x + 5, 120 + 5);
  list->pollInput();
  EXPECT_FALSE(markAt(120));
}

TEST(ListMenu, ADisabledRowTurnsLaterRowsToTheBoardFrame) {
  UiEnv e;
  VMPtr<ListMenu> list = makeList(3, {11, 0, 13});
  EXPECT_EQ(list->decorFrame->getIndex(), ListMenu::kRowFrame);
  VMPtr<RecordingGraphics> g = e.graphics();
  // Painting passes disabled row 1 and switches the frame for the rows after it, and the switch
  // stays in decorFrame once paint returns.
  list->paint(g);
  EXPECT_EQ(list->decorFrame->getIndex(), ListMenu::kBoardRowFrame);
  list->paint(g);
  EXPECT_EQ(list->decorFrame->getIndex(), ListMenu::kBoardRowFrame);
}

TEST(ListMenu, ARowFrameOfHeightZeroGivesNoRows) {
  UiEnv e;
  VMPtr<ListMenu> list = makeList(3);
  // The decoration set's empty frame as the row frame: laid out again.
  list->decorFrame = list->decorFrame->getAnimSet()->getFrame(5);
  list->layout();
  EXPECT_EQ(list->cellHeight, 0);
  EXPECT_EQ(list->visibleRows, 0);
  // With no rows the whole 200-pixel height counts as gap and no touch box is registered; the
  // paint below only has to return.
  EXPECT_EQ(list->rowGap, 200);
  EXPECT_EQ(Pointer::boxes->length, 0);
  VMPtr<RecordingGraphics> g = e.graphics();
  list->paint(g);
}

TEST(ListMenu, DisposeRemovesTheArrowRegionsAndReleasesTheDecoration) {
  UiEnv e;
  VMPtr<ListMenu> list = makeList(3);
  EXPECT_EQ(PointerInputKeyManager::getRegionCount(0), 4);
  VMPtr<VMArray<int32_t>> up = list->getUpArrowBox();
  // The up arrow box lies right of the bounds (x 20 + 200) and starts from y 60, the first row's
  // top in this layout.
  EXPECT_EQ(up->at(0), 20 + 200 + gametest::kArrowBoxes[0][0]);
  EXPECT_EQ(up->at(1), 40 + 20 + gametest::kArrowBoxes[0][1]);
  const int32_t slot = list->decorGobIndex;
  EXPECT_EQ(ui::ResManager::gobRefCounts->at(slot), 1);
  list->dispose();
  EXPECT_EQ(PointerInputKeyManager::getRegionCount(0), 0);
  EXPECT_EQ(ui::ResManager::gobRefCounts->at(slot), 0);
  EXPECT_EQ(list->decorGobIndex, -1);
  EXPECT_FALSE(list->decorFrame);
  // clear forgets without releasing.
  VMPtr<ListMenu> other = makeList(3);
  const int32_t kept = other->decorAnimSetIndex;
  other->clear();
  // Unlike dispose, clear leaves the reference count at 1, though it still removes the arrow
  // regions.
  EXPECT_EQ(ui::ResManager::animSetRefCounts->at(kept), 1);
  EXPECT_EQ(other->decorAnimSetIndex, -1);
  EXPECT_EQ(PointerInputKeyManager::getRegionCount(0), 0);
}

}  // namespace
