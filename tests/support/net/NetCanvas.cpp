/*
 * Registers a test canvas, MIDlet and media class for network tests, along with helpers that drive
 * them. The canvas records each tick, HTTP result, socket chunk and app event in public lists that
 * the tests read, and keeps the delivering thread for ticks and results. Tests call startNetVM,
 * then makeNetCanvas and showNetCanvas, poll with waitUntil and end with finishNetCanvas.
 */
#include "NetCanvas.h"

#include "HALCallbacks.h"
#include "HALEvents.h"
#include "JavaTask.h"
#include "VMCollector.h"
#include "VMTestEnv.h"
#include "java_lang_Thread.h"
#include "javax_microedition_lcdui_Display.h"

VM_REGISTER_CLASS(net_test::NetCanvas, "net_test.NetCanvas", "tq.TqCanvas", 0);
VM_REGISTER_CLASS(net_test::NetMIDlet, "net_test.NetMIDlet", "javax.microedition.midlet.MIDlet", 0);
VM_REGISTER_CLASS(net_test::CountingMedia, "net_test.CountingMedia", "java.lang.Object", 0);
VM_IMPLEMENTS(net_test::CountingMedia, "tq.MediaManager");

namespace net_test {

VMPtr<NetCanvas> NetCanvas::_VM_init(VMPtr<MIDlet> owner) {
  Base::_VM_init(owner);
  return VMPtr<NetCanvas>(this);
}

void NetCanvas::tick() {
  ++ticks;
  tickThread = std::this_thread::get_id();
  if (onTick) onTick();
}

void NetCanvas::onNetworkResult(int32_t status, VMPtr<VMArray<int8_t>> data) {
  std::optional<std::string> bytes;
  // A null array leaves bytes empty, so a result without data differs from an empty body.
  if (data) bytes = std::string(reinterpret_cast<const char*>(data->elements()), static_cast<size_t>(data->length));
  results.push_back({status, bytes, std::this_thread::get_id()});
}

void NetCanvas::onSocketData(VMPtr<VMArray<int8_t>> data, int32_t count) {
  socketCounts.push_back(count);
  // Only the first count bytes are appended, so data must hold at least that many.
  socketBytes.append(reinterpret_cast<const char*>(data->elements()), static_cast<size_t>(count));
  if (onSocket) onSocket();
}

void NetCanvas::onAppEvent(int32_t code) {
  appEvents.push_back(code);
  TqCanvas::onAppEvent(code);
}

void startNetVM() {
  static bool started = false;
  VMTestEnv::start();
  // start runs on every call and returns the one VM; the callbacks and event registry below are
  // set up once per process.
  if (started) return;
  started = true;
  // Copies the current table, so every callback but broadcastEvent stays as it was.
  VMCallbacks table = *HAL_getVMCallbacks();
  table.broadcastEvent = HAL_broadcastEvent;
  HAL_setVMCallbacks(&table);
  HAL_createEventRegistry();
  javax::microedition::lcdui::Display::getDisplay(nullptr);
}

VMPtr<NetCanvas> makeNetCanvas() {
  VMPtr<NetMIDlet> owner = NetMIDlet::_VM_new();
  owner->_VM_init();
  VMPtr<NetCanvas> canvas = NetCanvas::_VM_new();
  canvas->_VM_init(owner);
  return canvas;
}

void showNetCanvas(const VMPtr<NetCanvas>& canvas) {
  javax::microedition::lcdui::Display::getDisplay(nullptr)->setCurrent(canvas);
}

bool finishNetCanvas(NetCanvas* canvas) {
  canvas->cancelHttpRequest();
  canvas->closeSocket();
  canvas->socketSession = nullptr;
  canvas->requestState(tq::TqCanvas::kAppQuit);
  // Waits until one thread record is left, collecting each round. It stops after at most 2000
  // rounds of 5 ms sleep, about 10 s, and then returns false.
  for (int i = 0; i < 2000 && java_test::countThreadRecords() > 1; ++i) {
    _VM_collect();
    java::lang::Thread::sleep(5);
  }
  return java_test::countThreadRecords() == 1;
}

bool waitUntil(const std::function<bool()>& done, int32_t millis) {
  for (int32_t waited = 0; waited < millis; waited += 2) {
    if (done()) return true;
    java::lang::Thread::sleep(2);
  }
  // Checks once more after the last sleep, so a condition met then still counts.
  return done();
}

}  // namespace net_test
