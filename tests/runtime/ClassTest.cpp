// Class objects: lookup, type tests, static initialisation and its failure
// road, newInstance and resource names.
#include <gtest/gtest.h>

#include <string>

#include "VMClassKit.h"
#include "VMExitException.h"
#include "VMTestEnv.h"
#include "VMThrow.h"
#include "java_lang_ClassNotFoundException.h"
#include "java_lang_ExceptionInInitializerError.h"
#include "java_lang_IllegalArgumentException.h"
#include "java_lang_InstantiationException.h"
#include "java_lang_NoClassDefFoundError.h"
#include "java_lang_OutOfMemoryError.h"
#include "java_lang_String.h"

using namespace java::lang;

namespace test {

// Classes for the tests below: an interface hierarchy, an abstract class,
// and classes whose static initialisers count their runs or fail.
class Shape : public virtual Object {
  // The interfaces carry no initialiser and are left out of the reset in SetUp; only their
  // registration matters here, which makes Round a subtype of Shape.
  VM_INTERFACE_CLASS(Shape)
};
class Round : public virtual Shape {
  VM_INTERFACE_CLASS(Round)
};
// The Java class "Base" of the default package (in C++ the name Base is
// the class kit's alias of a superclass).
class BaseClass : public virtual Object {
  // Registered under the Java name "Base" with no package, so ResolveName expects its resources at
  // the root with no directory prefix.
  VM_CLASS(BaseClass, Object)

 public:
  VMPtr<BaseClass> _VM_init() { return VMPtr<BaseClass>(this); }
  // Counts runs so that StaticInitialiserRunsOnceSuperclassFirst can check that initialising
  // Circle ran this exactly once, and that later uses did not run it again.
  static void _VM_clinit() { ++initRuns; }
  static inline int initRuns = 0;
};
class Circle : public BaseClass, public virtual Round {
  VM_CLASS(Circle, test::BaseClass)

 public:
  VMPtr<Circle> _VM_init() { return VMPtr<Circle>(this); }
  // Touches its own statics while initialising: the recursive request returns.
  static void _VM_clinit() {
    ++initRuns;
    // StaticInitialiserRunsOnceSuperclassFirst expects radius to be 2, which holds only if this
    // call from the initialising thread returns and the next line runs.
    _VM_clinitCheck();
    radius = 2;
  }
  static inline int initRuns = 0;
  static inline int radius = 0;
};
// Registered as VM_ABSTRACT without VM_INSTANTIABLE, so newInstance on it must throw
// InstantiationException.
class Abstract : public virtual Object {
  VM_CLASS(Abstract, Object)
};
class FailsWithRuntime : public virtual Object {
  VM_CLASS(FailsWithRuntime, Object)

 public:
  // A non-Error exception from an initialiser reaches the caller wrapped in
  // ExceptionInInitializerError.
  static void _VM_clinit() { _VM_throwNew<IllegalArgumentException>(); }
};
class FailsWithError : public virtual Object {
  VM_CLASS(FailsWithError, Object)

 public:
  // An Error from an initialiser reaches the caller as itself, with no wrapper.
  static void _VM_clinit() { _VM_throwNew<OutOfMemoryError>(); }
};
class FailsWithExit : public virtual Object {
  VM_CLASS(FailsWithExit, Object)

 public:
  // The exit carrier is not wrapped either; the test expects the class to end up failed and no
  // thread to be left recorded as its initialiser.
  static void _VM_clinit() { _VM_throw(VMExitException::_VM_new(0)); }
};

}  // namespace test

VM_REGISTER_CLASS(test::Shape, "test.Shape", "java.lang.Object", VM_INTERFACE);
VM_REGISTER_CLASS(test::Round, "test.Round", "java.lang.Object", VM_INTERFACE);
// Supplies Round's superinterface, so {round, shape} is assignable while {shape, round} is not.
VM_IMPLEMENTS(test::Round, "test.Shape");
VM_REGISTER_CLASS(test::BaseClass, "Base", "java.lang.Object", VM_INSTANTIABLE | VM_HAS_CLINIT);
// The superclass is named by its Java name "Base", not the C++ name, and VM_IMPLEMENTS then adds
// Round to Circle's types.
VM_REGISTER_CLASS(test::Circle, "test.geometry.Circle", "Base", VM_INSTANTIABLE | VM_HAS_CLINIT);
VM_IMPLEMENTS(test::Circle, "test.Round");
VM_REGISTER_CLASS(test::Abstract, "test.Abstract", "java.lang.Object", VM_ABSTRACT);
VM_REGISTER_CLASS(test::FailsWithRuntime, "test.FailsWithRuntime", "java.lang.Object", VM_HAS_CLINIT);
VM_REGISTER_CLASS(test::FailsWithError, "test.FailsWithError", "java.lang.Object", VM_HAS_CLINIT);
VM_REGISTER_CLASS(test::FailsWithExit, "test.FailsWithExit", "java.lang.Object", VM_HAS_CLINIT);

namespace {

// The test classes' Class objects live as long as the process, and so does
// their initialisation state: every test starts with them as the VM made
// them (not yet initialised) and with their counters at zero.
class ClassRegistry : public testing::Test {
 protected:
  void SetUp() override {
    VMTestEnv::start();
    for (Class* c : {test::BaseClass::_VM_class, test::Circle::_VM_class, test::FailsWithRuntime::_VM_class,
                     test::FailsWithError::_VM_class, test::FailsWithExit::_VM_class}) {
      // Without this reset, a class that an earlier test left in kFailed would throw
      // NoClassDefFoundError at once, and Circle would not run its initialiser again.
      c->_VM_state = Class::kPending;
      c->_VM_initThread = 0;
    }
    test::BaseClass::initRuns = 0;
    test::Circle::initRuns = 0;
    test::Circle::radius = 0;
  }
};

TEST_F(ClassRegistry, TypeTests) {
  VMTestEnv::start();
  Class* object = Object::_VM_class;
  Class* string = String::_VM_class;
  Class* shape = test::Shape::_VM_class;
  Class* round = test::Round::_VM_class;
  Class* base = test::BaseClass::_VM_class;
  Class* circle = test::Circle::_VM_class;
  Class* ints = VMArray<int32_t>::classObject();
  Class* bytes = VMArray<int8_t>::classObject();
  Class* strings = VMArray<String>::classObject();
  Class* objects = VMArray<Object>::classObject();
  Class* circles = VMArray<test::Circle>::classObject();
  Class* shapes = VMArray<test::Shape>::classObject();
  Class* intRows = VMArray<int32_t, 2>::classObject();
  struct Case {
    Class* from;
    Class* to;
    bool assignable;
  };
  // Each case reads "a value of class from may be stored as to". Arrays of references are
  // covariant (String[] to Object[]), but int[] is only an Object. int[][] goes to Object[]
  // because its elements, int[], are Objects.
  const Case cases[] = {
      {circle, circle, true},   {circle, base, true},     {circle, object, true},  {base, circle, false},
      {circle, round, true},    {circle, shape, true},    {base, shape, false},    {round, shape, true},
      {shape, round, false},    {round, object, true},    {round, base, false},    {string, object, true},
      {strings, objects, true}, {strings, object, true},  {objects, strings, false}, {ints, bytes, false},
      {ints, ints, true},       {ints, objects, false},   {objects, ints, false},   {ints, object, true},
      {circles, shapes, true},  {shapes, circles, false}, {intRows, objects, true}, {circle, objects, false},
      {strings, string, false}, {ints, shape, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_VM_isAssignableFrom(c.from, c.to), c.assignable)
        << c.from->_VM_name.c_str() << " -> " << c.to->_VM_name.c_str();
  }
  // A null reference is an instance of no class, not even Object.
  EXPECT_FALSE(_VM_instanceOf(nullptr, object));
  VMPtr<test::Circle> c = test::Circle::_VM_new();
  // Found through the chain Circle, then Round, then Shape, not through the superclass.
  EXPECT_TRUE(_VM_instanceOf(c.get(), shape));
}

TEST_F(ClassRegistry, ArrayClassNames) {
  VMTestEnv::start();
  struct Case {
    Class* c;
    const char* name;
    int32_t dimensions;
  };
  // Names follow the JVM descriptor form: uint8_t stands for boolean "[Z", char16_t for char "[C",
  // int64_t for long "[J". Each dimension adds one '['.
  const Case cases[] = {
      {VMArray<uint8_t>::classObject(), "[Z", 1}, {VMArray<int8_t>::classObject(), "[B", 1},
      {VMArray<char16_t>::classObject(), "[C", 1}, {VMArray<int16_t>::classObject(), "[S", 1},
      {VMArray<int32_t>::classObject(), "[I", 1}, {VMArray<int64_t>::classObject(), "[J", 1},
      {VMArray<float>::classObject(), "[F", 1}, {VMArray<double>::classObject(), "[D", 1},
      {VMArray<String>::classObject(), "[Ljava.lang.String;", 1},
      {VMArray<int32_t, 2>::classObject(), "[[I", 2},
      {VMArray<String, 3>::classObject(), "[[[Ljava.lang.String;", 3},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.c->_VM_name.c_str(), c.name);
    EXPECT_EQ(c.c->_VM_dimensions, c.dimensions);
    EXPECT_STREQ(c.c->_VM_superName.c_str(), "java.lang.Object");
    // Looking the descriptor up returns the same Class object that classObject() returned, so the
    // registry holds one entry per array type.
    EXPECT_EQ(_VM_findClass(c.name), c.c) << "registered once under its name";
  }
  EXPECT_EQ(VMArray<String>::classObject()->_VM_elementClass, String::_VM_class);
  using StringRows = VMArray<String, 2>;
  // A multi-dimensional array's element class is the array one dimension lower, here String[] and
  // not String.
  EXPECT_EQ(StringRows::classObject()->_VM_elementClass, VMArray<String>::classObject());
}

TEST_F(ClassRegistry, StaticInitialiserRunsOnceSuperclassFirst) {
  VMTestEnv::start();
  EXPECT_EQ(test::Circle::_VM_class->_VM_state, Class::kPending);
  // Initialising Circle first initialises its superclass Base, then runs Circle's own initialiser,
  // which re-enters the check.
  test::Circle::_VM_clinitCheck();
  EXPECT_EQ(test::BaseClass::initRuns, 1);
  EXPECT_EQ(test::Circle::initRuns, 1);
  EXPECT_EQ(test::Circle::radius, 2);
  // Creating instances after the class is kReady must not run either initialiser again.
  test::Circle::_VM_new();
  test::BaseClass::_VM_new();
  EXPECT_EQ(test::BaseClass::initRuns, 1);
  EXPECT_EQ(test::Circle::initRuns, 1);
  EXPECT_EQ(test::Circle::_VM_class->_VM_state, Class::kReady);
}

TEST_F(ClassRegistry, FailedInitialiserWrapsThenGivesNoClassDefFound) {
  VMTestEnv::start();
  try {
    // The first failure wraps the cause and leaves the message null; the class then moves to
    // kFailed.
    test::FailsWithRuntime::_VM_clinitCheck();
    FAIL();
  } catch (ExceptionInInitializerError* e) {
    VMPtr<ExceptionInInitializerError> error(e);
    EXPECT_TRUE(error->getMessage().isNull());
    EXPECT_TRUE(_VM_instanceOf(error->getException().get(), IllegalArgumentException::_VM_class));
  }
  EXPECT_EQ(test::FailsWithRuntime::_VM_class->_VM_state, Class::kFailed);
  try {
    // Each later request fails fast with NoClassDefFoundError and does not rerun the initialiser.
    test::FailsWithRuntime::_VM_clinitCheck();
    FAIL();
  } catch (NoClassDefFoundError* e) {
    VMPtr<NoClassDefFoundError> error(e);
    EXPECT_TRUE(error->getMessage().isNull());
  }
  // The initialisation routine itself names the class.
  try {
    // Calling the routine directly gives a NoClassDefFoundError whose message is the Java class
    // name, unlike the null message through _VM_clinitCheck.
    _VM_initializeClass(test::FailsWithRuntime::_VM_class);
    FAIL();
  } catch (NoClassDefFoundError* e) {
    VMPtr<NoClassDefFoundError> error(e);
    EXPECT_TRUE(error->getMessage()->_VM_equals("test.FailsWithRuntime"));
  }
}

TEST_F(ClassRegistry, AnErrorFromAnInitialiserPassesUnwrapped) {
  VMTestEnv::start();
  EXPECT_THROW(test::FailsWithError::_VM_clinitCheck(), OutOfMemoryError*);
  EXPECT_EQ(test::FailsWithError::_VM_class->_VM_state, Class::kFailed);
}

TEST_F(ClassRegistry, TheExitCarrierFailsTheClassAndGoesOn) {
  VMTestEnv::start();
  EXPECT_THROW(test::FailsWithExit::_VM_clinitCheck(), VMExitException*);
  EXPECT_EQ(test::FailsWithExit::_VM_class->_VM_state, Class::kFailed);
  // The initialising thread is cleared even on this exit, so no thread stays recorded as running
  // the initialiser.
  EXPECT_EQ(test::FailsWithExit::_VM_class->_VM_initThread, 0u);
}

TEST_F(ClassRegistry, ForNameNewInstanceAndText) {
  VMTestEnv::start();
  VMPtr<Class> circle = Class::forName(String::_VM_fromUTF8("test.geometry.Circle"));
  EXPECT_EQ(circle.get(), test::Circle::_VM_class);
  // forName only looks the class up; its initialiser runs only when something first needs it.
  EXPECT_EQ(circle->_VM_state, Class::kPending) << "forName does not initialise";
  EXPECT_THROW(Class::forName(String::_VM_fromUTF8("test.Missing")), ClassNotFoundException*);
  VMPtr<Object> made = circle->newInstance();
  EXPECT_EQ(made->_VM_getClass(), test::Circle::_VM_class);
  // Interfaces, abstract classes and array classes all refuse newInstance with
  // InstantiationException.
  EXPECT_THROW(test::Shape::_VM_class->newInstance(), InstantiationException*);
  EXPECT_THROW(test::Abstract::_VM_class->newInstance(), InstantiationException*);
  EXPECT_THROW(VMArray<int32_t>::classObject()->newInstance(), InstantiationException*);
  EXPECT_TRUE(circle->toString()->_VM_equals("class test.geometry.Circle"));
  // toString prefixes "class " or "interface " according to the kind of class.
  EXPECT_TRUE(test::Shape::_VM_class->toString()->_VM_equals("interface test.Shape"));
  EXPECT_TRUE(circle->getName()->_VM_equals("test.geometry.Circle"));
}

TEST_F(ClassRegistry, ResolveName) {
  VMTestEnv::start();
  // A leading '/' makes the name absolute: the slash is dropped and no package directory is added.
  EXPECT_STREQ(test::Circle::_VM_class->_VM_resolveName("/a/b.png").c_str(), "a/b.png");
  // A relative name gets the class's package as directories: test.geometry becomes test/geometry/.
  EXPECT_STREQ(test::Circle::_VM_class->_VM_resolveName("b.png").c_str(), "test/geometry/b.png");
  EXPECT_STREQ(test::BaseClass::_VM_class->_VM_resolveName("b.png").c_str(), "b.png");
}

TEST(ClassRegistryDeathTest, DuplicateAndBadNamesAreFatal) {
  VMTestEnv::start();
  // EXPECT_EXIT runs each call in a child process and expects it to exit with code 1: first
  // registering a name that already exists, then the name "_VM_bad_array", and on the next line an
  // interface name that was never registered.
  EXPECT_EXIT(_VM_registerClass("java.lang.String", String::_VM_class), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(_VM_registerClass("_VM_bad_array", String::_VM_class), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(_VM_registerInterface(String::_VM_class, "no.such.Interface"), testing::ExitedWithCode(1), "");
}

}  // namespace
