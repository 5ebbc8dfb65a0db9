#pragma once

#include <cstdint>

#include "GameRules.h"
#include "VMArray.h"
#include "VMClassKit.h"
#include "tq_TqCanvas.h"

namespace main {

// The player's saved progress and the coordinates of the level in play.
//
// Three arrays, each kept in a numbered record of the canvas (record n is
// the record store named "n"): unlockFlags in kUnlockRecord, progressFlags
// in kProgressRecord, bestGrades in kBestRecord. Their lengths, stored
// sizes and layouts (which flag or grade of which level sits where) are
// named in GameRules.h, and only there.
// Flags are 0 or 1 in memory and on disk (a stored non-zero byte loads as
// 1). A missing record is built fresh and written at once. A record
// shorter than its elements gives the elements it holds whole; the rest
// take their fresh values and the record is written back complete, so the
// player's progress survives a cut record. A loaded grade outside 0 to
// kTopGrade is brought to the nearer end, and the tier page's first entry
// and stage 0 of group 0 (unlock flags 0 and unlockIndex(0, 0)) are always
// open; a store that needed either is written back at once.
//
// Each load or save sets the canvas's shared read or write buffer and
// uses it to the end without anything in between that could yield.
class Game : public virtual java::lang::Object {
  VM_CLASS(Game, java::lang::Object)

 public:
  // Keeps `canvas` for the record operations and loads the three stores:
  // unlocks, progress, best grades.
  VMPtr<Game> _VM_init(VMPtr<tq::TqCanvas> canvas);

  virtual void load();
  virtual void loadProgress();
  virtual void loadUnlocks();
  virtual void save();
  virtual void saveProgress();
  virtual void saveUnlocks();

  // Fresh arrays; nothing is saved.
  static void resetUnlocks();
  static void resetProgress();
  static void resetBest();

  void _VM_markReferences(int colour) override;
  static void _VM_clinit();

  VMField<tq::TqCanvas> canvas;

  static int32_t tier;
  static int32_t group;
  static int32_t stage;
  static VMStatic<VMArray<int8_t>> unlockFlags;
  static VMStatic<VMArray<int8_t>> progressFlags;
  static VMStatic<VMArray<int32_t>> bestGrades;
  // The bytes last read from or written to each store.
  static VMStatic<VMArray<int8_t>> unlockBytes;
  static VMStatic<VMArray<int8_t>> progressBytes;
  static VMStatic<VMArray<int8_t>> bestBytes;

 private:
  // Reads store `record` over the fresh flags; true when it held them all.
  bool loadFlags(int32_t record, VMStatic<VMArray<int8_t>>& raw, VMStatic<VMArray<int8_t>>& flags, void (*reset)());
  // Forces the first tier entry and stage 0 of group 0 open; true when one
  // was closed.
  static bool openFirstLevel();
  // Brings every best grade into 0 to kTopGrade; true when one was outside.
  static bool clampGrades();
  VMPtr<VMArray<int8_t>> saveFlags(int32_t record, VMPtr<VMArray<int8_t>> flags, int32_t size);
};

}  // namespace main
