/*
 * Gives shell tests a temporary program folder and a way to catch the standard error of child
 * processes. ShellTestFolder is a per-process singleton: on first use it makes the folder, writes
 * properties/app.prop with a name that includes the process id, and removes the folder when its
 * owner process ends normally. ChildErrorOutput points descriptor 2 at a file from construction
 * until stop(), so any child started in between inherits that file as its standard error.
 */
#include "ShellTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "DeviceProfile.h"

ShellTestFolder& ShellTestFolder::instance() {
  static ShellTestFolder folder;
  return folder;
}

// The creating process id is kept so that forked children ending normally leave the folder in
// place; the destructor compares it with getpid().
ShellTestFolder::ShellTestFolder() : owner_(getpid()) {
  root_ = std::filesystem::temp_directory_path() / ("jme-shell-" + std::to_string(getpid()));
  std::filesystem::create_directories(root_ / "properties");
  // app.prop exists from the start, with an empty suffix.
  nameApplication("");
}

ShellTestFolder::~ShellTestFolder() {
  std::error_code ignored;
  if (getpid() == owner_) std::filesystem::remove_all(root_, ignored);
}

void ShellTestFolder::use() { DeviceProfile::instance().setProgramDirectory(root_.string()); }

void ShellTestFolder::writeProperties(const char* name, const std::string& text) {
  std::ofstream(root_ / "properties" / name, std::ios::binary) << text;
}

void ShellTestFolder::nameApplication(const std::string& suffix) {
  writeProperties("app.prop", "MIDlet-Name: shelltest-" + std::to_string(getpid()) + suffix + "\n");
}

ChildErrorOutput::ChildErrorOutput() {
  // A counter per process keeps the files of successive catchers apart.
  static int counter = 0;
  file_ = std::filesystem::temp_directory_path() /
          ("jme-stderr-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
  const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // If the file cannot be opened, nothing is redirected, saved_ stays -1 and stop() does nothing.
  if (fd < 0) return;
  // Flushing before dup2 sends anything still buffered to the old destination, not to the file.
  std::fflush(stderr);
  saved_ = dup(2);
  dup2(fd, 2);
  close(fd);
}

ChildErrorOutput::~ChildErrorOutput() {
  stop();
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

void ChildErrorOutput::stop() {
  // saved_ is reset to -1 below, so a second stop(), including the one in the destructor, does
  // nothing.
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
  saved_ = -1;
}

std::string ChildErrorOutput::text() const {
  std::ifstream in(file_, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
