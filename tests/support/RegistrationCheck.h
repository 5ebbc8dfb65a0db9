#pragma once

// The check shared by the registration tests of several folders: each class
// of a table is registered under its Java name with its superclass, its
// kind (interface, abstract, instantiable through Class.newInstance or
// neither), its source file and the interface it implements, and an
// instantiable one gives an object of its class through Class.newInstance.
//
// Header only: tests/support/*.cpp is also linked into the benchmarks and
// fuzz targets, which do not link GoogleTest.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "VMClassRegistry.h"
#include "VMJava.h"
#include "java_lang_Class.h"

namespace registration_test {

enum Kind { kPlain, kInstantiable, kAbstract, kInterface };

struct ClassEntry {
  const char* name;
  const char* super;
  Kind kind;
  // The source file's name without extension; null for the Java name with
  // each '.' as '_'.
  const char* file = nullptr;
  const char* implements = nullptr;
};

// The source file's path from the repository's root, without extension:
// `folder` and the entry's file name.
inline std::string sourcePath(const ClassEntry& e, const std::string& folder) {
  std::string file = e.file != nullptr ? e.file : e.name;
  if (e.file == nullptr) std::replace(file.begin(), file.end(), '.', '_');
  return folder + file;
}

// The recorded source path is the path as the compiler was given it, from
// the source folder or the build folder: it ends with the entry's path.
inline void expectRegistered(const ClassEntry& e, const std::string& folder) {
  SCOPED_TRACE(e.name);
  java::lang::Class* c = _VM_findClass(e.name);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->_VM_superName.c_str(), e.super);
  EXPECT_NE(_VM_getSuperclass(c), nullptr);
  EXPECT_EQ(c->_VM_isInterface, e.kind == kInterface);
  EXPECT_EQ(c->_VM_isAbstract, e.kind == kAbstract);
  EXPECT_EQ(c->_VM_instantiator != nullptr, e.kind == kInstantiable);
  const std::string file = c->_VM_sourceFile.c_str();
  const std::string expected = sourcePath(e, folder);
  EXPECT_EQ(file.substr(file.size() - std::min(file.size(), expected.size())), expected);
  if (e.implements != nullptr) {
    EXPECT_TRUE(_VM_implementsInterface(c, _VM_findClass(e.implements)));
  }
  if (e.kind == kInstantiable) {
    VMPtr<java::lang::Object> o = VMPtr<java::lang::Class>(c)->newInstance();
    EXPECT_EQ(o->_VM_getClass(), c);
  }
}

}  // namespace registration_test
