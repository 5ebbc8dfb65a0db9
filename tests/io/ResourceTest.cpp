// Resource files: the platform functions over the fixture program folder
// tests/io/data/program (its "rsc" folder holds the resources), the
// resource input stream and Class.getResourceAsStream.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DeviceProfile.h"
#include "HALResource.h"
#include "IoTestSupport.h"
#include "VMCollector.h"
#include "VMTestEnv.h"
#include "com_ravelstone_brume_cldc_io_ResourceInputStream.h"
#include "java_io_DataInputStream.h"
#include "java_io_EOFException.h"
#include "java_io_IOException.h"
#include "java_lang_Class.h"
#include "java_lang_IndexOutOfBoundsException.h"
#include "java_lang_NullPointerException.h"
#include "java_util_Vector.h"

using com::ravelstone::brume::cldc::io::ResourceInputStream;
using java::io::IOException;
using namespace io_test;

namespace {

// The fixture program folder; resources are looked up in its "rsc" subfolder.
const std::string kProgram = std::string(JME_TEST_DATA_DIR) + "/program";

// The program directory must be set before the VM starts.
void start() {
  DeviceProfile::instance().setProgramDirectory(kProgram);
  VMTestEnv::start();
}

// Opening happens in _VM_init, which throws IOException when the platform open fails.
VMPtr<ResourceInputStream> openResource(const std::u16string& name) {
  VMPtr<ResourceInputStream> s = ResourceInputStream::_VM_new();
  s->_VM_init(jstr(name));
  return s;
}

// The message of the IOException that opening `name` throws.
std::string openError(const std::u16string& name) {
  return thrownMessage<IOException>([&] { openResource(name); });
}

// Counts the entries under /proc/self/fd. That includes "." and "..", and the descriptor opendir
// holds, but callers compare two counts, so the constant extra cancels.
int openFileCount() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

TEST(HALResource, OpensOnlyRegularFilesInsideTheResourceFolder) {
  DeviceProfile::instance().setProgramDirectory(kProgram);
  struct Case {
    std::u16string name;
    int status;
  };
  // Status 0 opens the file and 4 means no such resource. Each case of status 4 is a name that
  // does not resolve to a regular file inside rsc, for its own reason.
  const Case cases[] = {
      {u"ten.bin", 0},
      {u"empty.bin", 0},
      {u"sub/nested.txt", 0},
      {u"sub\\nested.txt", 0},  // '\' separates folders too
      {u"java/util/packaged.txt", 0},
      {u"./ten.bin", 0},
      {u"caf\u00e9.txt", 0},  // UTF-16 names become UTF-8 paths
      {u"missing.bin", 4},
      {u"TEN.BIN", 4},  // names are as case-sensitive as the host's file system
      {u"sub", 4},  // a folder is not a resource
      {u"sub/", 4},
      {u"ten.bin/", 4},
      {u"../outside.txt", 4},  // leaves the folder
      {u"..\\outside.txt", 4},
      {u"sub/../ten.bin", 4},  // any ".." step
      {u"..", 4},
      {u"/ten.bin", 4},  // an absolute path
      {u"\\ten.bin", 4},
      {std::u16string(u"ten.bin\0x", 9), 4},
      {u"caf\xdc00.txt", 4},  // a lone surrogate names no file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.name));
    // Preset to a non-null value, so the check below proves a failed open writes nullptr.
    HALResource* handle = reinterpret_cast<HALResource*>(1);
    EXPECT_EQ(HAL_openResource(&handle, c.name.data(), static_cast<int32_t>(c.name.size())), c.status);
    EXPECT_EQ(handle == nullptr, c.status != 0);
    // Closing is also tried on the nullptr that a failed open leaves.
    HAL_closeResource(handle);
  }

  HALResource* handle = nullptr;
  // A null out-pointer, a null name, or a length of 0 or below each give status 2 before any
  // lookup.
  EXPECT_EQ(HAL_openResource(nullptr, u"ten.bin", 7), 2);
  EXPECT_EQ(HAL_openResource(&handle, nullptr, 7), 2);
  EXPECT_EQ(HAL_openResource(&handle, u"ten.bin", 0), 2);
  EXPECT_EQ(HAL_openResource(&handle, u"ten.bin", -1), 2);
  EXPECT_EQ(HAL_getResourceSize(nullptr), -1);
  HAL_closeResource(nullptr);
}

TEST(HALResource, ReadsAtTheGivenOffset) {
  DeviceProfile::instance().setProgramDirectory(kProgram);
  HALResource* handle = nullptr;
  ASSERT_EQ(HAL_openResource(&handle, u"ten.bin", 7), 0);
  EXPECT_EQ(HAL_getResourceSize(handle), 10);
  uint8_t buffer[16] = {};
  int32_t count = 4;
  // The count is in-out: it gives the bytes wanted and returns the bytes read. With a size of 10,
  // offset 8 and count 16 read 2, and any offset at or past the end reads 0 with status 0.
  EXPECT_EQ(HAL_readResource(handle, buffer, 3, &count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::string(buffer, buffer + 4), "3456");
  count = 16;
  EXPECT_EQ(HAL_readResource(handle, buffer, 8, &count), 0);
  EXPECT_EQ(count, 2);
  count = 5;
  EXPECT_EQ(HAL_readResource(handle, buffer, 10, &count), 0);
  EXPECT_EQ(count, 0);
  count = 5;
  EXPECT_EQ(HAL_readResource(handle, buffer, 1000, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(HAL_readResource(nullptr, buffer, 0, &count), 2);
  EXPECT_EQ(HAL_readResource(handle, nullptr, 0, &count), 2);
  EXPECT_EQ(HAL_readResource(handle, buffer, 0, nullptr), 2);
  // A negative offset is an argument error, unlike an offset past the end.
  EXPECT_EQ(HAL_readResource(handle, buffer, -1, &count), 2);
  HAL_closeResource(handle);

  EXPECT_STREQ(HAL_getPlatformName(), "WindowsMobile");
  EXPECT_STREQ(HAL_getPlatformVersion(), "1");
}

TEST(HALResource, TheDefaultProgramDirectoryIsTheExecutablesFolder) {
  DeviceProfile::instance().setProgramDirectory("");
  char path[4096] = {};
  // readlink does not add a terminator, hence the zeroed buffer and the size minus one.
  ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
  EXPECT_EQ(DeviceProfile::instance().programDirectory(), std::filesystem::path(path).parent_path().string());
}

TEST(ResourceInputStream, OpenErrors) {
  start();
  // The message carries the platform status: 4 for a missing file or a folder, 2 for an empty
  // name, which is the zero-length case.
  EXPECT_EQ(openError(u"missing.bin"), "Resource error: 4");
  EXPECT_EQ(openError(u""), "Resource error: 2");
  EXPECT_EQ(openError(u"sub"), "Resource error: 4");
  thrownMessage<java::lang::NullPointerException>([] {
    VMPtr<ResourceInputStream> s = ResourceInputStream::_VM_new();
    s->_VM_init(VMPtr<java::lang::String>());
  });
}

TEST(ResourceInputStream, AnEmptyResource) {
  start();
  VMPtr<ResourceInputStream> s = openResource(u"empty.bin");
  VMPtr<Bytes> b = Bytes::create(4);
  EXPECT_EQ(s->available(), 0);
  EXPECT_EQ(s->read(), -1);
  EXPECT_EQ(s->read(b, 0, 4), -1);
  // A zero-length read returns 0 even at the end; only a read asking for bytes reports -1.
  EXPECT_EQ(s->read(b, 0, 0), 0);
  EXPECT_EQ(s->skip(5), 0);
  s->close();
}

TEST(ResourceInputStream, ReadsSkipsMarksAndResets) {
  start();
  VMPtr<ResourceInputStream> s = openResource(u"ten.bin");
  EXPECT_TRUE(s->markSupported());
  EXPECT_EQ(s->available(), 10);
  std::string read;
  for (int c; (c = s->read()) != -1;) read += static_cast<char>(c);
  EXPECT_EQ(read, "0123456789");
  EXPECT_EQ(s->read(), -1);
  EXPECT_EQ(s->read(), -1);

  // Reset works after the end was reached and, with no mark set, returns to 0.
  s->reset();  // the mark starts at 0
  EXPECT_EQ(s->skip(2), 2);
  s->mark(0);
  EXPECT_EQ(s->read(), '2');
  EXPECT_EQ(s->read(), '3');
  EXPECT_EQ(s->read(), '4');
  s->reset();
  EXPECT_EQ(s->read(), '2');

  EXPECT_EQ(s->skip(1), 1);  // position 4
  EXPECT_EQ(s->skip(0), 0);
  // A negative skip moves nothing; skip(100) from position 4 stops at the end and returns 6.
  EXPECT_EQ(s->skip(-3), 0);
  EXPECT_EQ(s->skip(100), 6);
  EXPECT_EQ(s->available(), 0);

  s->reset();
  s->skip(6);  // position 8
  VMPtr<Bytes> b = Bytes::create(100);
  EXPECT_EQ(s->read(b, 0, 100), 2);
  EXPECT_EQ(values(b, 0, 2), (std::vector<uint8_t>{'8', '9'}));
  EXPECT_EQ(s->read(b, 0, 100), -1);
  s->reset();
  // After reset to the mark at 2, read(b) reads the 8 bytes left.
  EXPECT_EQ(s->read(b), 8);  // read(b) reaches the three-argument form
  EXPECT_EQ(values(b, 0, 3), (std::vector<uint8_t>{'2', '3', '4'}));

  thrownMessage<java::lang::NullPointerException>([&] { s->read(VMPtr<Bytes>(), 0, 1); });
  thrownMessage<java::lang::IndexOutOfBoundsException>([&] { s->read(b, -1, 1); });
  // Offset 99 plus length 2 runs past the 100-byte buffer.
  thrownMessage<java::lang::IndexOutOfBoundsException>([&] { s->read(b, 99, 2); });
}

TEST(ResourceInputStream, AClosedStream) {
  start();
  VMPtr<ResourceInputStream> s = openResource(u"sub\\nested.txt");
  EXPECT_EQ(s->read(), 'n');
  s->close();
  // Closing releases and clears the handle.
  EXPECT_EQ(s->handle, nullptr);
  VMPtr<Bytes> b = Bytes::create(4);
  // The message is shown as "<null>", so these IOExceptions carry no message.
  EXPECT_EQ(thrownMessage<IOException>([&] { s->read(); }), "<null>");
  EXPECT_EQ(thrownMessage<IOException>([&] { s->read(b, 0, 4); }), "<null>");
  // The closed check comes before the argument checks: a null buffer still gives IOException, not
  // NullPointerException.
  EXPECT_EQ(thrownMessage<IOException>([&] { s->read(VMPtr<Bytes>(), 0, 4); }), "<null>");  // closed first
  EXPECT_EQ(thrownMessage<IOException>([&] { s->skip(1); }), "<null>");
  EXPECT_EQ(thrownMessage<IOException>([&] { s->reset(); }), "<null>");
  // Size and position outlive the close: nested.txt holds 7 bytes and one was read, so 6 remain.
  EXPECT_EQ(s->available(), 6);
  s->mark(0);
  EXPECT_TRUE(s->markSupported());
  s->close();  // a second close does nothing
}

// A file that shrinks after it was opened ends the reads at its real end:
// no read reports bytes it did not read, and readFully ends.
TEST(ResourceInputStream, AFileThatShrankEndsEarly) {
  // The process id keeps the folder apart from other runs of the test.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("jme-rsc-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "rsc");
  const std::filesystem::path file = folder / "rsc" / "shrinks.bin";
  std::ofstream(file, std::ios::binary) << "abcdefgh";
  DeviceProfile::instance().setProgramDirectory(folder.string());
  VMTestEnv::start();

  VMPtr<ResourceInputStream> s = openResource(u"shrinks.bin");
  ASSERT_EQ(s->size, 8);
  EXPECT_EQ(s->read(), 'a');
  std::filesystem::resize_file(file, 3);
  VMPtr<Bytes> b = Bytes::create(8);
  // From position 1 in a file now 3 bytes long, only bytes 1 and 2 remain, so the read returns 2.
  EXPECT_EQ(s->read(b, 0, 8), 2);
  EXPECT_EQ(s->read(), -1);
  EXPECT_EQ(s->read(b, 0, 8), -1);
  EXPECT_EQ(s->pos, 3);
  // available is the size recorded at opening, 8, minus the position, 3, so it does not see the
  // shrink.
  EXPECT_EQ(s->available(), 5);  // the size recorded at opening

  VMPtr<ResourceInputStream> again = openResource(u"shrinks.bin");
  std::filesystem::resize_file(file, 0);
  VMPtr<java::io::DataInputStream> data = java::io::DataInputStream::_VM_new();
  data->_VM_init(again);
  // Opened at 8 bytes and then emptied, the stream reports end at once, so readFully throws
  // EOFException instead of waiting for bytes.
  thrownMessage<java::io::EOFException>([&] { data->readFully(b, 0, 3); });
  std::filesystem::remove_all(folder);
}

TEST(ResourceInputStream, TheCollectorClosesAForgottenStream) {
  start();
  // Collected first, so the count below starts with no forgotten streams left open.
  _VM_collect();  // streams forgotten by earlier tests in this process are closed first
  const int before = openFileCount();
  { openResource(u"ten.bin"); }
  EXPECT_EQ(openFileCount(), before + 1);
  _VM_collect();
  EXPECT_EQ(openFileCount(), before);
}

TEST(ClassResources, GetResourceAsStreamResolvesNamesAgainstThePackage) {
  start();
  VMPtr<java::lang::Class> vector(java::util::Vector::_VM_class);
  VMPtr<java::lang::Class> object(java::lang::Object::_VM_class);

  // A name without a leading '/' is looked up under the class's package folder, java/util for
  // Vector.
  VMPtr<java::io::InputStream> packaged = vector->getResourceAsStream(jstr(u"packaged.txt"));
  ASSERT_TRUE(packaged);
  EXPECT_EQ(packaged->read(), 'i');
  VMPtr<java::io::InputStream> absolute = object->getResourceAsStream(jstr(u"/ten.bin"));
  ASSERT_TRUE(absolute);
  EXPECT_EQ(absolute->available(), 10);
  VMPtr<java::io::InputStream> nested = vector->getResourceAsStream(jstr(u"/sub/nested.txt"));
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->read(), 'n');
  VMPtr<java::io::InputStream> unicode = vector->getResourceAsStream(jstr(u"/caf\u00e9.txt"));
  ASSERT_TRUE(unicode);

  // Object's package is java/lang, where there is no ten.bin. A lookup that fails returns null
  // rather than throwing.
  EXPECT_FALSE(object->getResourceAsStream(jstr(u"ten.bin")));  // looked for in java/lang
  EXPECT_FALSE(vector->getResourceAsStream(jstr(u"/missing.bin")));
  EXPECT_FALSE(vector->getResourceAsStream(jstr(u"/")));
  EXPECT_FALSE(vector->getResourceAsStream(jstr(u"/../outside.txt")));
}

}  // namespace
