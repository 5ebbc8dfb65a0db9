/*
 * Serves the read-only resource files in the "rsc" folder beside the program, turning a UTF-16
 * resource name into a host path that cannot leave that folder. A handle owns one file descriptor:
 * HAL_openResource makes it, HAL_readResource and HAL_getResourceSize use it, and
 * HAL_closeResource closes it and frees the handle. Reads go through pread at an offset the caller
 * gives, so a handle keeps no file position and reads need no order.
 */
#include "HALResource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "CeText.h"
#include "DeviceProfile.h"

struct HALResource {
  int fd;
};

namespace {

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The host path of a resource name inside the "rsc" folder, with every '\'
// turned into '/'. False when the name cannot name a file inside the
// folder: it starts with a separator, has a ".." step, or holds a NUL unit
// or a lone surrogate.
bool resourcePath(const char16_t* name, int32_t length, std::string& path) {
  // Reading name[0] needs at least one unit; HAL_openResource refuses a length below 1 before
  // calling.
  if (isSeparator(name[0])) return false;
  path = DeviceProfile::instance().programDirectory();
  path += "/rsc/";
  const std::u16string_view text(name, static_cast<size_t>(length));
  size_t stepStart = 0;
  // The loop runs one step past the end so the last step is checked for ".." too: for "a\..", the
  // separator at 1 adds '/', and at 4 the step ".." is refused.
  for (size_t i = 0; i <= text.size();) {
    if (i == text.size() || isSeparator(text[i])) {
      if (text.substr(stepStart, i - stepStart) == u"..") return false;
      if (i < text.size()) path += '/';
      stepStart = ++i;
      continue;
    }
    if (text[i] == 0) return false;
    const char32_t c = CeText::nextCodePoint(text, i, CeTextPolicy::kRefuse);
    if (c == CeText::kRefused) return false;
    CeText::appendUTF8(path, c);
  }
  return true;
}

}  // namespace

std::string HAL_resourceFolderProblem() {
  const std::string folder = DeviceProfile::instance().programDirectory() + "/rsc";
  struct stat info;
  // Empty only when the folder exists, is a folder, and can be read and searched; otherwise the
  // folder and the reason.
  if (stat(folder.c_str(), &info) != 0) return folder + ": " + std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return folder + ": " + std::strerror(ENOTDIR);
  if (access(folder.c_str(), R_OK | X_OK) != 0) return folder + ": " + std::strerror(errno);
  return "";
}

HALStatus HAL_openResource(HALResource** handle, const char16_t* name, int32_t length) {
  if (handle == nullptr || name == nullptr || length <= 0) return HAL_ILLEGAL_ARGUMENT_ERR;
  *handle = nullptr;
  std::string path;
  try {
    if (!resourcePath(name, length, path)) return HAL_NOT_FOUND_ERR;
  } catch (const std::bad_alloc&) {
    return HAL_OUT_OF_MEMORY_ERR;
  }
  // Non-blocking, so that naming a pipe cannot hang; it is refused below.
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return HAL_NOT_FOUND_ERR;
  struct stat info;
  // Only regular files count as resources; a folder, pipe or device gives HAL_NOT_FOUND_ERR.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return HAL_NOT_FOUND_ERR;
  }
  HALResource* resource = new (std::nothrow) HALResource{fd};
  if (resource == nullptr) {
    close(fd);
    return HAL_OUT_OF_MEMORY_ERR;
  }
  *handle = resource;
  return HAL_OK;
}

HALStatus HAL_readResource(HALResource* handle, uint8_t* destination, int32_t offset, int32_t* count) {
  if (handle == nullptr || destination == nullptr || count == nullptr || offset < 0 || *count < 0) {
    return HAL_ILLEGAL_ARGUMENT_ERR;
  }
  int32_t done = 0;
  // Short reads repeat until *count bytes or the end of the file: with 10 bytes, offset 8 and
  // *count 5, *count becomes 2.
  while (done < *count) {
    const ssize_t n = pread(handle->fd, destination + done, static_cast<size_t>(*count - done),
                            static_cast<off_t>(offset) + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return HAL_IO_ERR;
    }
    if (n == 0) break;  // the end of the file
    done += static_cast<int32_t>(n);
  }
  *count = done;
  return HAL_OK;
}

int32_t HAL_getResourceSize(HALResource* handle) {
  if (handle == nullptr) return -1;
  struct stat info;
  if (fstat(handle->fd, &info) != 0) return -1;
  // Larger files report INT32_MAX.
  return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
}

void HAL_closeResource(HALResource* handle) {
  if (handle == nullptr) return;
  close(handle->fd);
  delete handle;
}

const char* HAL_getPlatformName() { return "WindowsMobile"; }

const char* HAL_getPlatformVersion() { return "1"; }
