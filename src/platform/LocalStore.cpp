#include "platform/LocalStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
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

enum class Got { Missing, Text, Failed };

// The whole file at path, when it is a regular file of at most max bytes.
// Whatever else is there (a FIFO, a device, a directory) is looked at, never
// opened, and opening does not block should it be swapped for one meanwhile.
Got ReadText(const std::string& path, std::size_t max, std::string& text, std::string& problem) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Got::Missing;
    problem = Errno("cannot look at it");
    return Got::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    problem = "not a regular file";
    return Got::Failed;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Got::Missing;
    problem = Errno("cannot open");
    return Got::Failed;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    problem = "not a regular file";
    return Got::Failed;
  }
  std::vector<char> buf(64 * 1024);
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      problem = Errno("read failed");
      break;
    }
    if (n == 0) break;
    text.append(buf.data(), std::size_t(n));
    if (text.size() > max) {
      problem = "larger than " + std::to_string(max) + " bytes";
      break;
    }
  }
  ::close(fd);
  return problem.empty() ? Got::Text : Got::Failed;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the JSON number that starts at i; i when none starts there.
std::size_t NumberEnd(std::string_view t, std::size_t i) {
  std::size_t j = i;
  if (j < t.size() && t[j] == '-') j++;
  if (j >= t.size() || !IsDigit(t[j])) return i;
  if (t[j] == '0') {
    j++;
  } else {
    while (j < t.size() && IsDigit(t[j])) j++;
  }
  if (j < t.size() && t[j] == '.') {
    std::size_t k = j + 1;
    if (k >= t.size() || !IsDigit(t[k])) return i;
    while (k < t.size() && IsDigit(t[k])) k++;
    j = k;
  }
  if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) k++;
    if (k >= t.size() || !IsDigit(t[k])) return i;
    while (k < t.size() && IsDigit(t[k])) k++;
    j = k;
  }
  return j;
}

// True when a JSON number lies beyond a double's range. One too close to 0
// is not: it reads as 0 or a denormal.
bool TooLarge(std::string_view num) {
  double v = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), v);
  if (r.ec == std::errc()) return !std::isfinite(v);
  if (r.ec != std::errc::result_out_of_range) return false;
  // Too large or too small: the power of ten of the first significant digit
  // tells which.
  std::size_t i = num[0] == '-' ? 1 : 0, point = i;
  while (point < num.size() && IsDigit(num[point])) point++;
  long power = 0;
  bool significant = false;
  for (std::size_t k = i; k < point && !significant; k++)
    if (num[k] != '0') power = long(point - k) - 1, significant = true;
  if (!significant && point < num.size() && num[point] == '.')
    for (std::size_t k = point + 1; k < num.size() && IsDigit(num[k]) && !significant; k++)
      if (num[k] != '0') power = -long(k - point), significant = true;
  if (!significant) return false;
  std::size_t e = num.find_first_of("eE");
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t k = e + 1;
    bool negative = num[k] == '-';
    if (num[k] == '+' || num[k] == '-') k++;
    for (; k < num.size(); k++) exponent = std::min(exponent * 10 + (num[k] - '0'), 1000000L);
    if (negative) exponent = -exponent;
  }
  return power + exponent > 0;
}

bool StartsValue(char before) {
  return before == ' ' || before == '\t' || before == '\n' || before == '\r' || before == ':' ||
         before == ',' || before == '[';
}
bool EndsValue(char after) {
  return after == ' ' || after == '\t' || after == '\n' || after == '\r' || after == ',' || after == ']' ||
         after == '}';
}

// Replaces every number of the JSON text that no double can hold by null,
// which keeps valid text valid (the parser rejects the whole text for one
// such number). Strings are left as they are. Returns how many it replaced.
std::size_t NullTooLargeNumbers(std::string& text) {
  std::string out;
  std::size_t count = 0, copied = 0, i = 0;
  bool inString = false;
  while (i < text.size()) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        i += 2;
        continue;
      }
      inString = c != '"';
      i++;
      continue;
    }
    if (c == '"') {
      inString = true;
      i++;
      continue;
    }
    std::size_t end = c == '-' || IsDigit(c) ? NumberEnd(text, i) : i;
    if (end == i) {
      i++;
      continue;
    }
    bool whole = (i == 0 || StartsValue(text[i - 1])) && (end == text.size() || EndsValue(text[end]));
    if (whole && TooLarge(std::string_view(text).substr(i, end - i))) {
      out.append(text, copied, i - copied);
      out += "null";
      copied = end;
      count++;
    }
    i = end;
  }
  if (count) {
    out.append(text, copied);
    text = std::move(out);
  }
  return count;
}

LocalStore::Contents Parse(std::string text) {
  LocalStore::Contents c;
  c.tooLarge = NullTooLargeNumbers(text);
  auto r = LocalStore::Record::parse(text, nullptr, false);
  if (r.is_discarded()) {
    c.state = LocalStore::State::Unreadable;
    c.problem = text.empty() ? "empty file" : "not JSON (damaged or cut short)";
    return c;
  }
  if (!r.is_object()) {
    c.state = LocalStore::State::Unreadable;
    c.problem = "not a JSON object";
    return c;
  }
  c.state = LocalStore::State::Ok;
  c.record = std::move(r);
  return c;
}

}  // namespace

LocalStore::LocalStore(std::string dir, std::string name)
    : dir_(std::move(dir)), name_(std::move(name)), path_((fs::path(dir_) / (name_ + ".json")).string()) {}

LocalStore::Contents LocalStore::read() const {
  std::string text, problem;
  switch (ReadText(path_, maxBytes, text, problem)) {
    case Got::Missing: return {};
    case Got::Failed: {
      Contents c;
      c.state = State::Unreadable;
      c.problem = problem;
      return c;
    }
    case Got::Text: break;
  }
  return Parse(std::move(text));
}

std::string LocalStore::freeName(const std::string& kind) const {
  for (int n = 1; n <= 1000; n++) {
    std::string name = path_ + "." + kind + "-" + std::to_string(n);
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return name;
  }
  return {};
}

std::string LocalStore::keepAside(std::string* error) const {
  std::string aside = freeName("unreadable");
  if (aside.empty()) {
    *error = "cannot move the unreadable " + path_ + " aside: too many kept files";
    return {};
  }
  if (::rename(path_.c_str(), aside.c_str()) != 0) {
    *error = Errno("cannot move the unreadable " + path_ + " aside");
    return {};
  }
  return aside;
}

std::string LocalStore::copyAside(const std::string& text, std::string* error) const {
  // Made whole under a temporary name first, so that a copy under its own
  // name is never cut short.
  auto temp = writeTempText(text, error);
  if (!temp) return {};
  std::string copy = freeName("bad-values");
  if (copy.empty()) {
    *error = "cannot keep a copy of " + path_ + ": too many kept files";
  } else if (::rename(temp->c_str(), copy.c_str()) != 0) {
    *error = Errno("cannot keep a copy of " + path_);
  } else if (!SyncDirectory(dir_)) {
    *error = Errno("kept a copy of " + path_ + " but cannot flush its directory");
  } else {
    return copy;
  }
  ::unlink(temp->c_str());
  return {};
}

std::optional<std::string> LocalStore::writeTemp(const Record& record, std::string* error) const {
  return writeTempText(record.dump(2, ' ', false, Record::error_handler_t::replace) + "\n", error);
}

std::optional<std::string> LocalStore::writeTempText(const std::string& text, std::string* error) const {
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

LocalStore::WriteResult LocalStore::write(const Record& record, bool keepCopy) const {
  WriteResult w;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    w.error = "cannot create " + dir_ + ": " + ec.message();
    return w;
  }
  std::string text, problem;
  Got old = ReadText(path_, maxBytes, text, problem);
  if (old == Got::Failed || (old == Got::Text && Parse(text).state == State::Unreadable)) {
    w.keptAside = keepAside(&w.error);
    if (w.keptAside.empty()) return w;
  } else if (old == Got::Text && keepCopy) {
    w.copied = copyAside(text, &w.error);
    if (w.copied.empty()) return w;
  }
  auto temp = writeTemp(record, &w.error);
  if (!temp) return w;
  // Left-overs of writes that were cut short before their rename.
  removeStaleTemps(*temp);
  w.ok = commit(*temp, &w.error);
  return w;
}

}  // namespace pf
