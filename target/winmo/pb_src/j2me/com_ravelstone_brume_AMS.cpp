/*
 * Starts the application named in its properties and then drives its lifecycle from platform
 * events. The entry point reads the property MIDlet-1 and takes the class name after its second
 * comma. It instantiates that class, keeps it in the static midlet and starts it. If no class is
 * named, it writes the properties file's problem to standard error and ends with a fatal error.
 * The class initializer registers two listeners: a resume event starts the stored MIDlet again,
 * and pause and exit events pause or destroy it, with each step gated by setState.
 */
#include "com_ravelstone_brume_AMS.h"

#include <cstdio>
#include <string>

#include "HALEvents.h"
#include "HALProperties.h"
#include "HALResource.h"
#include "VMCString.h"
#include "VMServices.h"
#include "VMThrow.h"
#include "java_lang_Class.h"
#include "java_lang_InstantiationException.h"
#include "java_lang_NullPointerException.h"
#include "java_lang_Throwable.h"

VM_REGISTER_CLASS(com::ravelstone::brume::AMS, "com.ravelstone.brume.AMS", "java.lang.Object", VM_HAS_CLINIT);
VM_REGISTER_ENTRY_POINT(com::ravelstone::brume::AMS, com::ravelstone::brume::AMS::_VM_main);

namespace com::ravelstone::brume {

using javax::microedition::midlet::MIDlet;

// Holds the MIDlet that startMIDlet loaded, and the listeners read it. It is null until then, so a
// platform event that comes earlier does nothing.
VMStatic<MIDlet> AMS::midlet;

namespace {

// Starts (or resumes) the MIDlet when it may move to starting.
void start(const VMPtr<MIDlet>& m) {
  // startApp runs only when setState accepts kStarting, and kActive is set only after startApp
  // returns, so an exception from startApp leaves the state at kStarting.
  if (!m->setState(MIDlet::kStarting)) return;
  m->startApp();
  m->setState(MIDlet::kActive);
}

void onResume(int type, int, const intptr_t*) {
  VMPtr<MIDlet> m = AMS::midlet;
  if (m && type == HAL_EVENT_RESUME) start(m);
}

void onPauseOrExit(int type, int, const intptr_t*) {
  VMPtr<MIDlet> m = AMS::midlet;
  if (!m) return;
  // The lifecycle call is made only when setState accepts the intermediate state. A pause or exit
  // that setState refuses, and any other event type, is ignored.
  if (type == HAL_EVENT_PAUSE && m->setState(MIDlet::kPausing)) {
    m->pauseApp();
    m->setState(MIDlet::kPaused);
  } else if (type == HAL_EVENT_EXIT && m->setState(MIDlet::kDestroying)) {
    // Passes 1 as the unconditional flag of MIDP's destroyApp.
    m->destroyApp(1);
    m->setState(MIDlet::kDestroyed);
  }
}

// The start fails with this exception and the program ends: one line on
// standard error, the program's own, names its class and message, so that
// the player learns more than that the start failed.
// Without its resource folder nothing of it can start: that is said first.
void sayWhyItDidNotStart(const VMPtr<java::lang::Throwable>& thrown) {
  const std::string resources = HAL_resourceFolderProblem();
  if (!resources.empty()) std::fprintf(stderr, "jme: %s (the folder of the game's resources)\n", resources.c_str());
  VMCString text;
  // Throwable's toString supplies the class name and message printed on the next line.
  thrown->toString()->_VM_toCString(text);
  std::fprintf(stderr, "jme: the application could not start: %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace

void AMS::_VM_clinit() {
  // Resume goes to the runtime group of listeners, while pause and exit go to the app manager
  // group, each with a bit mask of the event types it wants.
  HAL_addEventListener(onResume, 1u << HAL_EVENT_RESUME, HAL_LISTENERS_RUNTIME);
  HAL_addEventListener(onPauseOrExit, (1u << HAL_EVENT_PAUSE) | (1u << HAL_EVENT_EXIT), HAL_LISTENERS_APP_MANAGER);
}

// The native argument is ignored and main gets a null argument array.
void AMS::_VM_main(intptr_t) { main(VMPtr<VMArray<java::lang::String>>()); }

void AMS::main(VMPtr<VMArray<java::lang::String>>) {
  // A return of 1 means a MIDlet was created and started. 0 means MIDlet-1 is missing or names no
  // class, and that case goes on to the fatal error below.
  if (startMIDlet(1) != 0) return;
  // What the player can mend: the file that names the application.
  const std::string problem = HAL_applicationPropertiesProblem();
  std::fprintf(stderr, "jme: %s: %s\n", HAL_applicationPropertiesPath().c_str(),
               problem.empty() ? "no \"MIDlet-1: <name>, <icon>, <class>\" line names the application" : problem.c_str());
  std::fflush(stderr);
  _VM_fatalError("Failed to load MIDlet!");
}

// Takes the text after the second comma, trimmed: "Game, /icon.png, com.x.Game" gives
// "com.x.Game". With no comma at all, both indexOf results are -1, so the whole value is returned,
// trimmed.
VMPtr<java::lang::String> AMS::_VM_className(VMPtr<java::lang::String> value) {
  const int32_t first = value->indexOf(',');
  const int32_t second = value->indexOf(',', first + 1);
  return value->substring(second + 1)->trim();
}

int32_t AMS::startMIDlet(int32_t n) {
  // Runs the class initializer first, so the event listeners are in place before any MIDlet
  // exists.
  _VM_clinitCheck();
  const std::string key = "MIDlet-" + std::to_string(n);
  VMPtr<java::lang::String> value = getAppProperty(java::lang::String::_VM_fromUTF8(key.c_str()));
  if (!value) return 0;
  VMPtr<java::lang::String> name = _VM_className(value);
  if (name->length() == 0) return 0;
  try {
    VMPtr<java::lang::Object> made = java::lang::Class::forName(name)->newInstance();
    VMPtr<MIDlet> loaded = VMPtr<MIDlet>(dynamic_cast<MIDlet*>(made.get()));
    // A class that loads but is not a MIDlet is reported through the same catch below as any
    // failure of forName or newInstance.
    if (!loaded) _VM_throwNew<java::lang::InstantiationException>("Class not a MIDlet");
    midlet = loaded;
    start(loaded);
  } catch (java::lang::Throwable* t) {
    VMPtr<java::lang::Throwable> thrown(t);
    sayWhyItDidNotStart(thrown);
    // After the message is printed, the same Throwable propagates to the caller.
    _VM_throw(thrown);
  }
  return 1;
}

// Two platform calls: the first gives the length, or a negative value when the key is absent, and
// the second fills a buffer of that size and reports in copied how many units it wrote. A null key
// throws NullPointerException.
VMPtr<java::lang::String> AMS::getAppProperty(VMPtr<java::lang::String> key) {
  if (!key) _VM_throwNew<java::lang::NullPointerException>();
  const int32_t length = HAL_getApplicationPropertyLength(key->_VM_chars(), key->length());
  if (length < 0) return VMPtr<java::lang::String>();
  std::u16string value(static_cast<size_t>(length), u'\0');
  int32_t copied = length;
  const HALStatus status = HAL_getApplicationProperty(key->_VM_chars(), key->length(), value.data(), &copied);
  // Not found on the second call also gives null, the same as a negative length on the first.
  if (status == HAL_NOT_FOUND_ERR) return VMPtr<java::lang::String>();
  if (status != HAL_OK) _VM_fatalError("HAL_getApplicationProperty() failed!");
  return java::lang::String::_VM_fromUTF16(value.data(), copied);
}

}  // namespace com::ravelstone::brume
