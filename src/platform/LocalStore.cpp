#include "platform/LocalStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace pf {

namespace fs = std::filesystem;

namespace {

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes all of text, going on after short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

bool SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

LocalStore::LocalStore(std::string dir, std::string name)
    : dir_(std::move(dir)), name_(std::move(name)), path_((fs::path(dir_) / (name_ + ".json")).string()) {}

LocalStore::Contents LocalStore::read() const {
  Contents c;
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return c;
    c.state = State::Unreadable;
    c.problem = Errno("cannot open");
    return c;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    c.state = State::Unreadable;
    c.problem = "not a regular file";
    return c;
  }
  std::string text;
  std::vector<char> buf(64 * 1024);
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      c.problem = Errno("read failed");
      break;
    }
    if (n == 0) break;
    text.append(buf.data(), std::size_t(n));
    if (text.size() > maxBytes) {
      c.problem = "larger than " + std::to_string(maxBytes) + " bytes";
      break;
    }
  }
  ::close(fd);
  if (!c.problem.empty()) {
    c.state = State::Unreadable;
    return c;
  }
  Record r = Record::parse(text, nullptr, false);
  if (r.is_discarded()) {
    c.state = State::Unreadable;
    c.problem = text.empty() ? "empty file" : "not JSON (damaged or cut short)";
    return c;
  }
  if (!r.is_object()) {
    c.state = State::Unreadable;
    c.problem = "not a JSON object";
    return c;
  }
  c.state = State::Ok;
  c.record = std::move(r);
  return c;
}

std::string LocalStore::keepAside(std::string* error) const {
  for (int n = 1; n <= 1000; n++) {
    std::string aside = path_ + ".unreadable-" + std::to_string(n);
    struct stat st {};
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
      *error = Errno("cannot move the unreadable " + path_ + " aside");
      return {};
    }
    return aside;
  }
  *error = "cannot move the unreadable " + path_ + " aside: too many kept files";
  return {};
}

std::optional<std::string> LocalStore::writeTemp(const Record& record, std::string* error) const {
  std::string text = record.dump(2, ' ', false, Record::error_handler_t::replace) + "\n";
  std::string tmpl = path_ + ".tmp-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = Errno("cannot create a file in " + dir_);
    return std::nullopt;
  }
  std::string temp(name.data());
  bool ok = WriteAll(fd, text);
  if (!ok) *error = Errno("cannot write " + temp);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    *error = Errno("cannot flush " + temp);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    *error = Errno("cannot close " + temp);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return std::nullopt;
  }
  return temp;
}

bool LocalStore::commit(const std::string& tempPath, std::string* error) const {
  if (::rename(tempPath.c_str(), path_.c_str()) != 0) {
    *error = Errno("cannot replace " + path_);
    ::unlink(tempPath.c_str());
    return false;
  }
  if (!SyncDirectory(dir_)) {
    *error = Errno("replaced " + path_ + " but cannot flush its directory");
    return false;
  }
  return true;
}

void LocalStore::removeStaleTemps(const std::string& keep) const {
  std::error_code ec;
  std::string prefix = name_ + ".json.tmp-";
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (file.starts_with(prefix) && it->path().string() != keep) stale.push_back(it->path());
  }
  for (auto& p : stale) fs::remove(p, ec);
}

LocalStore::WriteResult LocalStore::write(const Record& record) const {
  WriteResult w;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    w.error = "cannot create " + dir_ + ": " + ec.message();
    return w;
  }
  if (read().state == State::Unreadable) {
    w.keptAside = keepAside(&w.error);
    if (w.keptAside.empty()) return w;
  }
  auto temp = writeTemp(record, &w.error);
  if (!temp) return w;
  // Left-overs of writes that were cut short before their rename.
  removeStaleTemps(*temp);
  w.ok = commit(*temp, &w.error);
  return w;
}

}  // namespace pf
