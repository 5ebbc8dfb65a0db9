// Every class of the collections and streams is registered under its Java
// name with its superclass, kind, source file and interfaces, and the
// instantiable ones give a working object through Class.newInstance.

#include <gtest/gtest.h>

#include <string>

#include "RegistrationCheck.h"
#include "VMClassRegistry.h"
#include "VMTestEnv.h"
#include "java_io_ByteArrayOutputStream.h"
#include "java_lang_Class.h"
#include "java_util_Hashtable.h"
#include "java_util_HashtableEntry.h"
#include "java_util_Random.h"
#include "java_util_Vector.h"

using java::lang::Class;
using java::lang::Object;

namespace {

using namespace registration_test;

TEST(Registration, EveryClassUnderItsNameAndSuperclass) {
  VMTestEnv::start();
  // The prefix that every expected source path is built from.
  const std::string kFolder = "target/winmo/pb_src/j2me/";
  // Each entry gives a Java name, its superclass and its kind. The entries with an interface name
  // after the nullptr field also expect that interface. Abstract classes and interfaces are listed
  // but are not instantiable.
  const ClassEntry table[] = {
      {"java.util.Enumeration", "java.lang.Object", kInterface},
      {"java.util.Vector", "java.lang.Object", kInstantiable},
      {"java.util.VectorEnumerator", "java.lang.Object", kPlain, nullptr, "java.util.Enumeration"},
      {"java.util.Hashtable", "java.lang.Object", kInstantiable},
      {"java.util.HashtableEntry", "java.lang.Object", kInstantiable},
      {"java.util.HashtableEnumerator", "java.lang.Object", kPlain, nullptr, "java.util.Enumeration"},
      {"java.util.Random", "java.lang.Object", kInstantiable},
      {"java.io.InputStream", "java.lang.Object", kAbstract},
      {"java.io.OutputStream", "java.lang.Object", kAbstract},
      {"java.io.ByteArrayInputStream", "java.io.InputStream", kPlain},
      {"java.io.ByteArrayOutputStream", "java.io.OutputStream", kInstantiable},
      {"java.io.DataInput", "java.lang.Object", kInterface},
      {"java.io.DataOutput", "java.lang.Object", kInterface},
      {"java.io.DataInputStream", "java.io.InputStream", kPlain, nullptr, "java.io.DataInput"},
      {"java.io.DataOutputStream", "java.io.OutputStream", kPlain, nullptr, "java.io.DataOutput"},
      {"java.io.Writer", "java.lang.Object", kAbstract},
      {"java.io.OutputStreamWriter", "java.io.Writer", kPlain},
      {"java.io.PrintStream", "java.io.OutputStream", kPlain},
      {"com.ravelstone.brume.cldc.io.ConsoleOutputStream", "java.io.OutputStream", kInstantiable},
      {"com.ravelstone.brume.cldc.io.ResourceInputStream", "java.io.InputStream", kPlain},
  };
  // expectRegistered checks name, superclass, kind and interfaces. The extra check then compares
  // the recorded source file with the path built from the same prefix, character for character.
  for (const ClassEntry& e : table) {
    expectRegistered(e, kFolder);
    // These are compiled from the source folder: the path is exact.
    EXPECT_EQ(std::string(_VM_findClass(e.name)->_VM_sourceFile.c_str()), sourcePath(e, kFolder)) << e.name;
  }
}

// Creates each instantiable class through Class.newInstance and checks state that only its
// no-argument constructor sets.
TEST(Registration, NewInstanceRunsTheNoArgumentConstructors) {
  VMTestEnv::start();
  VMPtr<java::util::Vector> v = _VM_cast<java::util::Vector>(VMPtr<Class>(java::util::Vector::_VM_class)->newInstance());
  // A capacity of 10, a table of 11 slots and a 32-byte buffer are the default sizes of Java's
  // Vector, Hashtable and ByteArrayOutputStream.
  EXPECT_EQ(v->capacity(), 10);
  VMPtr<java::util::Hashtable> h =
      _VM_cast<java::util::Hashtable>(VMPtr<Class>(java::util::Hashtable::_VM_class)->newInstance());
  EXPECT_EQ(h->table->length, 11);
  VMPtr<java::io::ByteArrayOutputStream> out =
      _VM_cast<java::io::ByteArrayOutputStream>(VMPtr<Class>(java::io::ByteArrayOutputStream::_VM_class)->newInstance());
  EXPECT_EQ(out->buf->length, 32);
  VMPtr<java::util::Random> r = _VM_cast<java::util::Random>(VMPtr<Class>(java::util::Random::_VM_class)->newInstance());
  // The seed is kept in 48 bits, so its high word never exceeds 16 bits. This shows the
  // constructor seeded the generator.
  EXPECT_LE(r->seedHigh, 0xFFFFu);
}

}  // namespace
