/*
 * Provides file operations that a killed process cannot leave half done. replaceFile writes a
 * temporary file beside the target, flushes it, renames it over the target and then flushes the
 * folder; removals also flush their folder. Each write, flush, rename and removal first calls
 * step(). step() counts the operation in a shared atomic counter and, once a limit set by
 * stopAfter or failStepAfter is reached, fails it with EIO. stopped() detects the dead-process
 * mode, and callers then skip cleanup. Each failure stores its reason in a per-thread text that
 * lastFailure returns.
 */
#include "CeFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kTemporaryPrefix = ".tmp-";

std::atomic<int64_t> stepLimit{-1};  // -1: every step succeeds
std::atomic<bool> onlyOneFails{false};  // false: every step after the limit fails
std::atomic<int64_t> steps{0};

thread_local std::string lastFailureText;

// Keeps what failed and why (errno), for lastFailure(); returns false.
bool failed(const char* what, const std::string& path) {
  lastFailureText = std::string("cannot ") + what + " " + path + ": " + std::strerror(errno);
  return false;
}

// Counts one step; false when it is to fail (errno is then EIO, as a
// failing disk would give).
bool step() {
  const int64_t taken = steps.fetch_add(1) + 1;
  const int64_t limit = stepLimit.load();
  if (limit < 0) return true;
  // With failStepAfter(2), only the third step fails, since taken-1 == 2. With stopAfter(2), the
  // third step and every later one fail, since taken > 2.
  const bool ok = onlyOneFails.load() ? taken - 1 != limit : taken <= limit;
  if (!ok) errno = EIO;
  return ok;
}

// True once the layer stands for a dead process: it then cleans nothing up.
bool stopped() {
  const int64_t limit = stepLimit.load();
  // This is true as soon as the allowed steps are used up, before the failing step is taken. With
  // stopAfter(0), makeFolder already fails.
  return !onlyOneFails.load() && limit >= 0 && steps.load() >= limit;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Examples: "a/b" gives "a", "/x" gives "/" (the root slash is kept), and "x" gives ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  // write may accept only part of the buffer, so the loop advances by what was written. An EINTR
  // retries the same bytes.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool syncFolder(const std::string& folder) {
  if (!step()) return failed("flush", folder);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failed("open", folder);
  // failed() runs only when fsync fails, and the descriptor is closed either way.
  const bool ok = ::fsync(fd) == 0 || failed("flush", folder);
  ::close(fd);
  return ok;
}

}  // namespace

bool CeFiles::makeFolder(const std::string& path) {
  if (isFolder(path)) return true;
  if (stopped()) {
    errno = EIO;
    return failed("make", path);
  }
  // EEXIST is accepted here; the isFolder check below then tells an existing folder from a file
  // with that name.
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return failed("make", path);
  if (isFolder(path)) return true;
  errno = ENOTDIR;  // a file in the way
  return failed("make", path);
}

bool CeFiles::makeFolders(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Recursion climbs until it reaches an existing folder, a name without '/', or the root's first
  // component. Each level then makes its own folder on the way back down.
  if (!isFolder(path) && slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
    return false;
  }
  return makeFolder(path);
}

bool CeFiles::isWritableFolder(const std::string& path) {
  return ::access(path.c_str(), W_OK | X_OK) == 0 || failed("write in", path);
}

bool CeFiles::canMakeOrWrite(const std::string& path) {
  if (isFolder(path)) return isWritableFolder(path);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    errno = ENOTDIR;  // a file in the way
    return failed("make", path);
  }
  const std::string parent = folderOf(path);
  if (isFolder(parent) && ::access(parent.c_str(), W_OK | X_OK) == 0) return true;
  // The parent exists but is not writable, so errno from access is reported as the reason.
  if (isFolder(parent)) return failed("make", path);
  errno = ENOENT;
  return failed("make", path);
}

std::string CeFiles::lastFailure() { return lastFailureText; }

bool CeFiles::isFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CeFiles::isFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<uint64_t> CeFiles::fileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<std::vector<uint8_t>> CeFiles::readFile(const std::string& path, size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return std::nullopt;
  }
  // Read to the end whatever the length said: the file may change size.
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      // The buffer grows 4096 bytes at a time and never past limit. For example, a file stat
      // reports as empty with limit 10000 grows to 4096, 8192 and then 10000.
      if (bytes.size() >= limit) break;
      bytes.resize(std::min(limit, bytes.size() + 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

bool CeFiles::replaceFile(const std::string& path, const void* data, size_t size, bool flushFolder) {
  const std::string folder = folderOf(path);
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The temporary sits in the same folder so the rename stays on one filesystem. For example,
  // "d/x.dat" uses "d/.tmp-x.dat".
  const std::string temporary = folder + "/" + kTemporaryPrefix + name;
  const auto* bytes = static_cast<const uint8_t*>(data);

  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failed("make", temporary);
  bool ok;
  if (step()) {
    ok = writeAll(fd, bytes, size) || failed("write", temporary);
  } else {
    // Half the bytes are written so a stopped or failed write leaves a partial file, as a real
    // interrupted write would.
    writeAll(fd, bytes, size / 2);  // the process died in the middle of the write
    errno = EIO;
    ok = failed("write", temporary);
  }
  ok = ok && ((step() && ::fsync(fd) == 0) || failed("flush", temporary));
  // close is evaluated before && ok, so the descriptor is closed even after an earlier failure.
  ok = (::close(fd) == 0 || failed("write", temporary)) && ok;
  if (!ok) {
    // In the stopped mode the temporary stays on disk, as a killed process would leave it, for
    // isTemporaryName to find.
    if (!stopped()) ::unlink(temporary.c_str());
    return false;
  }
  if (!step() || ::rename(temporary.c_str(), path.c_str()) != 0) {
    failed("replace", path);
    if (!stopped()) ::unlink(temporary.c_str());
    return false;
  }
  // Only the folder flush makes the rename itself durable.
  return !flushFolder || syncFolder(folder);
}

bool CeFiles::flushFolder(const std::string& folder) { return syncFolder(folder); }

bool CeFiles::removeFileUnflushed(const std::string& path) {
  return (step() && ::unlink(path.c_str()) == 0) || failed("remove", path);
}

bool CeFiles::removeFile(const std::string& path) {
  if (!removeFileUnflushed(path)) return false;
  return syncFolder(folderOf(path));
}

bool CeFiles::removeFolder(const std::string& path) {
  if (!step() || ::rmdir(path.c_str()) != 0) return failed("remove", path);
  return syncFolder(folderOf(path));
}

std::vector<CeFiles::Entry> CeFiles::list(const std::string& folder) {
  std::vector<Entry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return entries;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // isFolder follows symbolic links, so a link to a folder is listed as a folder.
    entries.push_back({name, isFolder(folder + "/" + name)});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

// rfind starting at position 0 matches only at the start, so this is a prefix test.
bool CeFiles::isTemporaryName(const std::string& name) { return name.rfind(kTemporaryPrefix, 0) == 0; }

void CeFiles::stopAfter(int64_t count) {
  // The counter is reset before the new limit is set, so the count starts from zero under the new
  // mode.
  steps = 0;
  onlyOneFails = false;
  stepLimit = count;
}

void CeFiles::failStepAfter(int64_t count) {
  steps = 0;
  onlyOneFails = true;
  stepLimit = count;
}

void CeFiles::resume() {
  stepLimit = -1;
  onlyOneFails = false;
  steps = 0;
}

int64_t CeFiles::stepsTaken() { return steps.load(); }
