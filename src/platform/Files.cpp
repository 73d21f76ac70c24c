/*
 * Reads and writes whole files through POSIX descriptors, looking at the file's type as well as
 * its name. Reading gathers chunks into the caller's string up to a limit. Writing fills a
 * temporary file in the target's own directory and gives it the real name only once its bytes are
 * flushed. Both answer false with a reason, while the stream opener answers null.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace pf::files {

namespace {
// Has to run before another system call, a close included, can overwrite errno.
std::string SystemError() { return std::strerror(errno); }
}  // namespace

bool ReadRegular(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = SystemError();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file";
    return false;
  }
  // Should it be swapped for a FIFO meanwhile, the open does not block.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = SystemError();
    return false;
  }
  // The path may name another file since the stat, so the type is checked again on the descriptor,
  // which can't change underneath.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "is not a regular file";
    return false;
  }
  text.clear();
  std::vector<char> buf(64 * 1024);
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = SystemError();
      ok = false;
      break;
    }
    if (n == 0) break;
    // Tested before appending, so text never grows past maxBytes; a file of exactly maxBytes
    // passes. On failure the chunks read so far stay in text.
    if (text.size() + std::size_t(n) > maxBytes) {
      error = "is larger than " + std::to_string(maxBytes) + " bytes";
      ok = false;
      break;
    }
    text.append(buf.data(), std::size_t(n));
  }
  ::close(fd);
  return ok;
}

bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "exists and is not a regular file";
    return false;
  }
  // Being in the same directory keeps the rename within one filesystem, where it replaces the
  // target in one step. mkostemp writes the chosen name over the X's, hence the writable,
  // null-terminated copy.
  std::string tmpl = path + ".part-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = SystemError();
    return false;
  }
  const std::string temp(name.data());
  bool ok = true;
  // A write may take fewer bytes than asked, so done advances by what was accepted.
  for (std::size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
    } else {
      done += std::size_t(n);
    }
  }
  // Flushed before the rename, or a crash could leave the real name on incomplete data.
  ok = ok && ::fsync(fd) == 0;
  if (!ok) error = SystemError();
  if (::close(fd) != 0 && ok) {
    error = SystemError();
    ok = false;
  }
  // The file keeps the permissions a plain create would give it.
  if (ok) {
    // The mask can only be read by setting it, so it is put straight back.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.c_str(), 0666 & ~mask);
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = SystemError();
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Flushing the directory makes the rename itself last. The new file is already in place, so a
  // failure here is not reported.
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::FILE* OpenForWriting(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // Opened: the writes may wait for a slow reader.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) ::close(fd);
  return f;
}

}  // namespace pf::files
