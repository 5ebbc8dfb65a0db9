// Every class of the packs, resource loading and engine utilities is
// registered under its Java name with its superclass, kind and source
// file, and the instantiable ones give a working object through
// Class.newInstance.

#include <gtest/gtest.h>

#include "RegistrationCheck.h"
#include "VMTestEnv.h"

namespace {

using namespace registration_test;

// One table drives the whole test, so adding an engine class means adding one row here rather than
// a new test.
TEST(Registration, EveryEngineClassOfResourcesAndUtilities) {
  VMTestEnv::start();
  // Each row gives the Java name, the superclass name, the kind, and the source file's base name.
  // Nested classes use "$" in the Java name and "_TQC_" in the file name. The Resources$Type
  // interfaces list java.lang.Object as their superclass.
  const ClassEntry table[] = {
      {"tq.io.resource.ResourcePack", "java.lang.Object", kInstantiable, "tq_io_resource_ResourcePack"},
      {"tq.io.resource.ResourcePackExtension", "tq.io.resource.ResourcePack", kInstantiable,
       "tq_io_resource_ResourcePackExtension"},
      {"tq.io.resource.ResourcePackChunked", "tq.io.resource.ResourcePackExtension", kInstantiable,
       "tq_io_resource_ResourcePackChunked"},
      {"tq.io.resource.ResourcePackSaver", "java.lang.Object", kInstantiable, "tq_io_resource_ResourcePackSaver"},
      {"tq.io.resource.Chunk", "java.lang.Object", kPlain, "tq_io_resource_Chunk"},
      {"tq.io.resource.ChunkVirtualFileSystemOrganization", "tq.io.resource.Chunk", kPlain,
       "tq_io_resource_ChunkVirtualFileSystemOrganization"},
      {"tq.io.FastInputStream", "java.io.InputStream", kPlain, "tq_io_FastInputStream"},
      {"tq.Resources", "java.lang.Object", kInstantiable, "tq_Resources"},
      {"tq.ResourcesExt", "java.lang.Object", kInstantiable, "tq_ResourcesExt"},
      {"tq.Resources$Type", "java.lang.Object", kInterface, "tq_Resources_TQC_Type"},
      {"tq.Resources$Type$Audio", "java.lang.Object", kInterface, "tq_Resources_TQC_Type_TQC_Audio"},
      {"tq.Resources$Type$Image", "java.lang.Object", kInterface, "tq_Resources_TQC_Type_TQC_Image"},
      {"tq.Resources$Type$Ravelstone", "java.lang.Object", kInterface, "tq_Resources_TQC_Type_TQC_Ravelstone"},
      {"tq.Resources$Type$Video", "java.lang.Object", kInterface, "tq_Resources_TQC_Type_TQC_Video"},
      {"tq.util.IntHashtable", "java.lang.Object", kPlain, "tq_util_IntHashtable"},
      {"tq.util.IntHashtable$Entry", "java.lang.Object", kPlain, "tq_util_IntHashtable_TQC_Entry"},
      {"tq.util.FastRandom", "java.util.Random", kInstantiable, "tq_util_FastRandom"},
  };
  // Every entry goes through the same check, with src/engine/ as the folder its source file is
  // expected under.
  for (const ClassEntry& e : table) expectRegistered(e, "src/engine/");
}

}  // namespace
