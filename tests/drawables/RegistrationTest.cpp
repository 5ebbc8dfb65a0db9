// Every drawable class is registered under its Java name with its
// superclass, kind and source file; the instantiable ones give a working
// object through Class.newInstance.

#include <gtest/gtest.h>

#include "RegistrationCheck.h"
#include "VMTestEnv.h"

namespace {

using namespace registration_test;

TEST(Registration, EveryDrawableClass) {
  VMTestEnv::start();
  // Each entry gives the Java name, the superclass, the class kind (abstract, instantiable,
  // interface or plain) and the source file stem. Interfaces are listed with java.lang.Object as
  // their superclass.
  const ClassEntry table[] = {
      {"tq.Paintable", "java.lang.Object", kAbstract, "tq_Paintable"},
      {"tq.graphics.CollisionBox", "tq.Paintable", kInstantiable, "tq_graphics_CollisionBox"},
      {"tq.graphics.Rect", "tq.graphics.CollisionBox", kInstantiable, "tq_graphics_Rect"},
      {"tq.graphics.Color", "java.lang.Object", kInstantiable, "tq_graphics_Color"},
      {"tq.graphics.RGBFilter", "java.lang.Object", kAbstract, "tq_graphics_RGBFilter"},
      {"tq.platform.PlatformExtension", "java.lang.Object", kInterface, "tq_platform_PlatformExtension"},
      {"tq.platform.ExtendedGraphics", "java.lang.Object", kInstantiable, "tq_platform_ExtendedGraphics"},
      {"tq.KeyMapping", "java.lang.Object", kInterface, "tq_KeyMapping"},
      {"tq.Gob", "tq.Paintable", kInstantiable, "tq_Gob"},
      {"tq.GobAlphaImage", "tq.Gob", kPlain, "tq_GobAlphaImage"},
      {"tq.GobSet", "java.lang.Object", kInstantiable, "tq_GobSet"},
      {"tq.GobTextureHelper", "java.lang.Object", kInstantiable, "tq_GobTextureHelper"},
      {"tq.AnimSet", "java.lang.Object", kPlain, "tq_AnimSet"},
      {"tq.Frame", "tq.Paintable", kPlain, "tq_Frame"},
      {"tq.AnimPlayer", "tq.Paintable", kInstantiable, "tq_AnimPlayer"},
  };
  // expectRegistered checks each entry, with its source file expected under the src/engine/
  // folder.
  for (const ClassEntry& e : table) expectRegistered(e, "src/engine/");
}

}  // namespace
