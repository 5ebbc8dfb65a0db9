/*
 * Implements a test canvas that turns each level hook call into one text line in hooks, for
 * example "cell 1 2 3". After the header and entity lines are stored, it runs the matching
 * callback if one is set. make() builds the canvas with a null MIDlet. stop() ends and joins the
 * canvas thread, and must run before a test finishes.
 */
#include "TestCanvas.h"

#include "JavaTask.h"

VM_REGISTER_CLASS(test::canvasdata::TestCanvas, "test.canvasdata.TestCanvas", "tq.TqCanvas", 0);

namespace test::canvasdata {

namespace {

// Joins the name and the values with single spaces, so line("size", {4, 3}) gives "size 4 3" and
// an empty list gives just the name.
std::string line(const char* name, std::initializer_list<int32_t> values) {
  std::string out = name;
  for (int32_t v : values) out += " " + std::to_string(v);
  return out;
}

}  // namespace

VMPtr<TestCanvas> TestCanvas::make() {
  VMPtr<TestCanvas> c = _VM_new();
  c->_VM_init(VMPtr<MIDlet>());
  return c;
}

void TestCanvas::stop() {
  // The thread is copied to a local first because the static field is cleared before the join;
  // with no thread, stop returns without waiting.
  runState = 4;
  VMPtr<java::lang::Thread> thread = canvasThread;
  instance = nullptr;
  canvasThread = nullptr;
  if (thread) java_test::joinThread(thread);
}

void TestCanvas::levelHeader(int32_t value) {
  hooks.push_back(line("header", {value}));
  // Runs only after the line is pushed, so the callback already sees "header ..." as the last
  // entry of hooks; an empty function is skipped.
  if (afterHeader) afterHeader(this);
}

void TestCanvas::levelProperties(int32_t p8, int32_t columns, int32_t offset, int32_t p10a, int32_t p10b,
                                 int32_t extra, int32_t paletteSize) {
  hooks.push_back(line("properties", {p8, columns, offset, p10a, p10b, extra, paletteSize}));
}

void TestCanvas::levelPaletteEntry(int32_t extra, int32_t code) { hooks.push_back(line("palette", {extra, code})); }

void TestCanvas::levelSize(int32_t width, int32_t height) { hooks.push_back(line("size", {width, height})); }

void TestCanvas::levelCell(int32_t x, int32_t y, int32_t value) { hooks.push_back(line("cell", {x, y, value})); }

void TestCanvas::levelEntityGroup(int32_t type, int32_t count) { hooks.push_back(line("group", {type, count})); }

void TestCanvas::levelEntity(int32_t type, int32_t x, int32_t y) {
  hooks.push_back(line("entity", {type, x, y}));
  if (afterEntity) afterEntity(this);
}

}  // namespace test::canvasdata
