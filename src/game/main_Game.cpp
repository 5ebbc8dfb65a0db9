#include "main_Game.h"

VM_REGISTER_CLASS(main::Game, "main.Game", "java.lang.Object", VM_HAS_CLINIT);

namespace main {

using Bytes = VMArray<int8_t>;
using tq::TqCanvas;
using namespace gamerules;

int32_t Game::tier;
int32_t Game::group;
int32_t Game::stage;
VMStatic<Bytes> Game::unlockFlags;
VMStatic<Bytes> Game::progressFlags;
VMStatic<VMArray<int32_t>> Game::bestGrades;
VMStatic<Bytes> Game::unlockBytes;
VMStatic<Bytes> Game::progressBytes;
VMStatic<Bytes> Game::bestBytes;

namespace {

// Makes `bytes` the canvas's read buffer from its start.
void startReading(const VMPtr<Bytes>& bytes) {
  TqCanvas::_VM_clinitCheck();
  TqCanvas::readBuffer = bytes;
  TqCanvas::readPosition = 0;
}

// Reads the flags that `bytes` holds into flags[0..]; true when it held
// them all.
bool readFlags(const VMPtr<Bytes>& bytes, const VMPtr<Bytes>& flags) {
  const int32_t n = bytes->length < flags->length ? bytes->length : flags->length;
  startReading(bytes);
  for (int32_t i = 0; i < n; ++i) flags->at(i) = TqCanvas::readBoolean();
  return n == flags->length;
}

bool readInts(const VMPtr<Bytes>& bytes, const VMPtr<VMArray<int32_t>> values) {
  const int32_t whole = bytes->length / 4;
  const int32_t n = whole < values->length ? whole : values->length;
  startReading(bytes);
  for (int32_t i = 0; i < n; ++i) values->at(i) = TqCanvas::readInt();
  return n == values->length;
}

// A zero-filled buffer of `size` bytes made the canvas's write buffer.
VMPtr<Bytes> startWriting(int32_t size) {
  VMPtr<Bytes> buffer = Bytes::create(size);
  TqCanvas::_VM_clinitCheck();
  TqCanvas::writeBuffer = buffer;
  TqCanvas::writePosition = 0;
  return buffer;
}

}  // namespace

void Game::_VM_clinit() {
  tier = 0;
  group = -1;
  stage = 0;
}

VMPtr<Game> Game::_VM_init(VMPtr<TqCanvas> canvas) {
  Base::_VM_init();
  this->canvas = canvas;
  loadUnlocks();
  loadProgress();
  load();
  return VMPtr<Game>(this);
}

void Game::resetUnlocks() {
  VMPtr<Bytes> fresh = Bytes::create(kUnlockCount);
  fresh->at(0) = 1;
  fresh->at(unlockIndex(0, 0)) = 1;
  _VM_clinitCheck();
  unlockFlags = fresh;
}

void Game::resetProgress() {
  VMPtr<Bytes> fresh = Bytes::create(kProgressCount);
  _VM_clinitCheck();
  progressFlags = fresh;
}

void Game::resetBest() {
  VMPtr<VMArray<int32_t>> fresh = VMArray<int32_t>::create(kBestCount);
  _VM_clinitCheck();
  bestGrades = fresh;
}

// Each load starts from the fresh array and reads over it what the record
// holds: a missing or cut record is then written back at once, and so is
// one that held a value outside its range.
bool Game::loadFlags(int32_t record, VMStatic<Bytes>& raw, VMStatic<Bytes>& flags, void (*reset)()) {
  VMPtr<Bytes> bytes = VMPtr<TqCanvas>(canvas)->readRecord(record);
  _VM_clinitCheck();
  raw = bytes;
  reset();
  return bytes && readFlags(bytes, VMPtr<Bytes>(flags));
}

// The first tier entry and stage 0 of group 0 are open in every store the
// game writes; a store without them would leave nothing to play.
bool Game::openFirstLevel() {
  VMPtr<Bytes> flags = unlockFlags;
  bool changed = false;
  for (int32_t i : {0, unlockIndex(0, 0)}) {
    if (flags->at(i) != 0) continue;
    flags->at(i) = 1;
    changed = true;
  }
  return changed;
}

// Grades run from 0 to 3; the menu draws one star per grade point.
bool Game::clampGrades() {
  VMPtr<VMArray<int32_t>> grades = bestGrades;
  bool changed = false;
  for (int32_t i = 0; i < grades->length; ++i) {
    const int32_t g = grades->at(i);
    const int32_t clamped = g < 0 ? 0 : g > kTopGrade ? kTopGrade : g;
    if (clamped == g) continue;
    grades->at(i) = clamped;
    changed = true;
  }
  return changed;
}

void Game::loadUnlocks() {
  const bool whole = loadFlags(kUnlockRecord, unlockBytes, unlockFlags, &resetUnlocks);
  if (openFirstLevel() || !whole) saveUnlocks();
}

void Game::loadProgress() {
  if (!loadFlags(kProgressRecord, progressBytes, progressFlags, &resetProgress)) saveProgress();
}

void Game::load() {
  VMPtr<Bytes> bytes = VMPtr<TqCanvas>(canvas)->readRecord(kBestRecord);
  _VM_clinitCheck();
  bestBytes = bytes;
  resetBest();
  const bool whole = bytes && readInts(bytes, VMPtr<VMArray<int32_t>>(bestGrades));
  if (clampGrades() || !whole) save();
}

VMPtr<Bytes> Game::saveFlags(int32_t record, VMPtr<Bytes> flags, int32_t size) {
  VMPtr<Bytes> buffer = startWriting(size);
  const int32_t n = flags->length < size ? flags->length : size;
  for (int32_t i = 0; i < n; ++i) TqCanvas::writeBoolean(flags->at(i));
  VMPtr<TqCanvas>(canvas)->writeRecord(record, buffer);
  return buffer;
}

void Game::saveUnlocks() {
  _VM_clinitCheck();
  VMPtr<Bytes> written = saveFlags(kUnlockRecord, VMPtr<Bytes>(unlockFlags), kUnlockBytes);
  unlockBytes = written;
}

void Game::saveProgress() {
  _VM_clinitCheck();
  VMPtr<Bytes> written = saveFlags(kProgressRecord, VMPtr<Bytes>(progressFlags), kProgressBytes);
  progressBytes = written;
}

void Game::save() {
  _VM_clinitCheck();
  VMPtr<VMArray<int32_t>> grades = bestGrades;
  VMPtr<Bytes> buffer = startWriting(kBestBytes);
  const int32_t n = grades->length < kBestCount ? grades->length : kBestCount;
  for (int32_t i = 0; i < n; ++i) TqCanvas::writeInt(grades->at(i));
  VMPtr<TqCanvas>(canvas)->writeRecord(kBestRecord, buffer);
  bestBytes = buffer;
}

void Game::_VM_markReferences(int colour) {
  _VM_mark(canvas, colour);
  Base::_VM_markReferences(colour);
}

}  // namespace main
