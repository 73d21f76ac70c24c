#include "platform/LocalStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace pf {

namespace fs = std::filesystem;

namespace {

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// The testing aid's answer for a call: true, with errno set, when it fails.
bool Fails(std::string_view call, const std::string& path) {
  if (!LocalStore::failCall) return false;
  int e = LocalStore::failCall(call, path);
  if (e == 0) return false;
  errno = e;
  return true;
}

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
  if (Fails("fsync-dir", dir)) return false;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

enum class Got {
  Missing,
  Text,
  Unreadable,  // no regular file, or too large
  Failed,      // a call failed: it may work at another try
};

// The whole file at path, when it is a regular file of at most max bytes.
// Whatever else is there (a FIFO, a device, a directory) is looked at, never
// opened, and opening does not block should it be swapped for one meanwhile.
Got ReadText(const std::string& path, std::size_t max, std::string& text, std::string& problem) {
  struct stat st {};
  if (Fails("stat", path) || ::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Got::Missing;
    problem = Errno("cannot look at it");
    return Got::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    problem = "not a regular file";
    return Got::Unreadable;
  }
  int fd = Fails("open", path) ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Got::Missing;
    problem = Errno("cannot open it");
    return Got::Failed;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    problem = "not a regular file";
    return Got::Unreadable;
  }
  Got got = Got::Text;
  std::vector<char> buf(64 * 1024);
  for (;;) {
    ssize_t n = Fails("read", path) ? -1 : ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      problem = Errno("cannot read it");
      got = Got::Failed;
      break;
    }
    if (n == 0) break;
    text.append(buf.data(), std::size_t(n));
    if (text.size() > max) {
      problem = "larger than " + std::to_string(max) + " bytes";
      got = Got::Unreadable;
      break;
    }
  }
  ::close(fd);
  return got;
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

// Ends a scan that copied text[0, copied) into out with its replacements:
// the rest follows and out becomes the text, when it replaced any.
std::size_t Splice(std::string& text, std::string& out, std::size_t copied, std::size_t count) {
  if (count) {
    out.append(text, copied);
    text = std::move(out);
  }
  return count;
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
  return Splice(text, out, copied, count);
}

// The length of the UTF-8 sequence that starts at i; 0 when none does.
std::size_t Utf8Length(std::string_view t, std::size_t i) {
  const auto c = static_cast<unsigned char>(t[i]);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > t.size()) return 0;
  for (std::size_t k = 1; k < n; k++) {
    const auto d = static_cast<unsigned char>(t[i + k]);
    if (k == 1 ? (d < lo || d > hi) : (d < 0x80 || d > 0xBF)) return 0;
  }
  return n;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Replaces every text of the JSON text that is not UTF-8 (the parser rejects
// the whole text for one such byte): a value by null, a key by the key with
// each bad byte replaced by U+FFFD. Returns how many it replaced.
std::size_t NullBadTexts(std::string& text) {
  std::string out;
  std::size_t count = 0, copied = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      i++;
      continue;
    }
    std::size_t j = i + 1;
    bool bad = false;
    while (j < text.size() && text[j] != '"') {
      if (text[j] == '\\') {
        j += 2;
        continue;
      }
      std::size_t n = Utf8Length(text, j);
      bad = bad || n == 0;
      j += n ? n : 1;
    }
    if (j >= text.size()) break;  // cut short: the parser tells
    const std::size_t end = j + 1;
    if (bad) {
      std::size_t k = end;
      while (k < text.size() && IsSpace(text[k])) k++;
      out.append(text, copied, i - copied);
      if (k < text.size() && text[k] == ':') {
        for (std::size_t m = i; m < end;) {
          std::size_t n = text[m] == '\\' ? 2 : Utf8Length(text, m);
          if (n == 0) {
            out += "\\uFFFD";
            m++;
          } else {
            out.append(text, m, n);
            m += n;
          }
        }
      } else {
        out += "null";
      }
      copied = end;
      count++;
    }
    i = end;
  }
  return Splice(text, out, copied, count);
}

// Walks the JSON text without building it: whether it is whole, how deep it
// nests (stopping past maxDepth), and how many keys repeat within an object.
class Shape : public nlohmann::json_sax<LocalStore::Record> {
 public:
  bool tooDeep = false;
  std::size_t repeated = 0;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(true); }
  bool key(string_t& k) override {
    if (!keys_.back().insert(k).second) repeated++;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool Open(bool object) {
    if (depth_ >= LocalStore::maxDepth) {
      tooDeep = true;
      return false;
    }
    depth_++;
    if (object) keys_.emplace_back();
    objects_.push_back(object);
    return true;
  }
  bool Close() {
    if (objects_.back()) keys_.pop_back();
    objects_.pop_back();
    depth_--;
    return true;
  }
  std::size_t depth_ = 0;
  std::vector<bool> objects_;
  std::vector<std::set<std::string>> keys_;
};

LocalStore::Contents Parse(std::string text) {
  LocalStore::Contents c;
  auto unreadable = [&c](std::string problem) {
    c.state = LocalStore::State::Unreadable;
    c.problem = std::move(problem);
    return c;
  };
  if (text.empty()) return unreadable("empty file");
  c.notText = NullBadTexts(text);
  c.tooLarge = NullTooLargeNumbers(text);
  // Checked before it is built: a deep document would overflow the stack of
  // whatever walks it.
  Shape shape;
  if (!LocalStore::Record::sax_parse(text, &shape)) {
    if (shape.tooDeep)
      return unreadable("nested deeper than " + std::to_string(LocalStore::maxDepth) + " levels");
    return unreadable("not JSON (damaged or cut short)");
  }
  auto r = LocalStore::Record::parse(text, nullptr, false);
  if (r.is_discarded()) return unreadable("not JSON (damaged or cut short)");
  if (!r.is_object()) return unreadable("not a JSON object");
  c.state = LocalStore::State::Ok;
  c.repeated = shape.repeated;
  c.record = std::move(r);
  return c;
}

}  // namespace

LocalStore::LocalStore(std::string dir, std::string name)
    : dir_(std::move(dir)), name_(std::move(name)), path_((fs::path(dir_) / (name_ + ".json")).string()) {}

LocalStore::Contents LocalStore::read() const {
  std::string text, problem;
  Contents c;
  switch (ReadText(path_, maxBytes, text, problem)) {
    case Got::Missing: return c;
    case Got::Unreadable: c.state = State::Unreadable; break;
    case Got::Failed: c.state = State::ReadFailed; break;
    case Got::Text: return Parse(std::move(text));
  }
  c.problem = problem;
  return c;
}

LocalStore::Target LocalStore::target() const {
  Target t{path_, dir_, name_ + ".json"};
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return t;
  char* real = ::realpath(path_.c_str(), nullptr);
  if (!real) return t;
  if (::stat(real, &st) == 0 && S_ISREG(st.st_mode)) {
    fs::path p(real);
    t = {p.string(), p.parent_path().string(), p.filename().string()};
  }
  std::free(real);
  return t;
}

namespace {

constexpr long long kMaxKeptNumber = 1'000'000'000'000;

// The kept files of one kind beside a record file, by number.
std::vector<std::pair<long long, fs::path>> Kept(const std::string& dir, const std::string& prefix) {
  std::vector<std::pair<long long, fs::path>> kept;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (!file.starts_with(prefix)) continue;
    long long n = 0;
    auto [p, e] = std::from_chars(file.data() + prefix.size(), file.data() + file.size(), n);
    // A number no write of ours reaches is someone else's file.
    if (e == std::errc() && p == file.data() + file.size() && n > 0 && n < kMaxKeptNumber)
      kept.emplace_back(n, it->path());
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

}  // namespace

std::string LocalStore::nextName(const Target& t, const std::string& kind) const {
  auto kept = Kept(t.dir, t.file + "." + kind + "-");
  long long n = kept.empty() ? 1 : kept.back().first + 1;
  return t.path + "." + kind + "-" + std::to_string(n);
}

void LocalStore::pruneKept(const Target& t, const std::string& kind) const {
  auto kept = Kept(t.dir, t.file + "." + kind + "-");
  std::error_code ec;
  // A directory kept aside goes only when empty.
  for (std::size_t i = 0; i + keptCopies < kept.size(); i++) fs::remove(kept[i].second, ec);
}

std::string LocalStore::keepAside(const Target& t, std::string* error) const {
  std::string aside = nextName(t, "unreadable");
  if (Fails("rename", t.path) || ::rename(t.path.c_str(), aside.c_str()) != 0) {
    *error = Errno("cannot move the unreadable " + t.path + " aside");
    return {};
  }
  pruneKept(t, "unreadable");
  return aside;
}

std::string LocalStore::copyAside(const Target& t, const std::string* text, std::string* error) const {
  std::string copy = nextName(t, "bad-values");
  if (!text) {
    // Not readable just now: a second name keeps the same bytes.
    if (Fails("link", t.path) || ::link(t.path.c_str(), copy.c_str()) != 0) {
      *error = Errno("cannot keep a copy of " + t.path + " (it could not be read either)");
      return {};
    }
  } else {
    // Made whole under a temporary name first, so that a copy under its own
    // name is never cut short.
    auto temp = writeTempText(t, *text, error);
    if (!temp) return {};
    if (Fails("rename", *temp) || ::rename(temp->c_str(), copy.c_str()) != 0) {
      *error = Errno("cannot keep a copy of " + t.path);
      ::unlink(temp->c_str());
      return {};
    }
  }
  // The commit that follows flushes the same directory, and says so when it
  // cannot.
  pruneKept(t, "bad-values");
  return copy;
}

std::optional<std::string> LocalStore::writeTemp(const Record& record, std::string* error) const {
  return writeTempText(target(), record.dump(2, ' ', false, Record::error_handler_t::replace) + "\n", error);
}

std::optional<std::string> LocalStore::writeTempText(const Target& t, const std::string& text,
                                                     std::string* error) const {
  std::string tmpl = t.path + ".tmp-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = Fails("mkstemp", tmpl) ? -1 : ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = Errno("cannot create a file in " + t.dir);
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

bool LocalStore::commit(const std::string& tempPath, std::string* error, std::string* warning) const {
  return commitTo(target(), tempPath, error, warning);
}

bool LocalStore::commitTo(const Target& t, const std::string& tempPath, std::string* error,
                          std::string* warning) const {
  if (Fails("rename", tempPath) || ::rename(tempPath.c_str(), t.path.c_str()) != 0) {
    *error = Errno("cannot replace " + t.path);
    ::unlink(tempPath.c_str());
    return false;
  }
  // The record is in place; only a crash before the system writes the
  // directory out could still lose it.
  if (!SyncDirectory(t.dir) && warning)
    *warning = Errno("the directory of " + t.path + " could not be flushed to disk");
  return true;
}

void LocalStore::removeStaleTemps(const Target& t, const std::string& keep) const {
  std::error_code ec;
  std::string prefix = t.file + ".tmp-";
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(t.dir, ec), end; !ec && it != end; it.increment(ec)) {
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
  const Target t = target();
  std::string text, problem;
  Got old = ReadText(t.path, maxBytes, text, problem);
  if (old == Got::Unreadable || (old == Got::Text && Parse(text).state == State::Unreadable)) {
    w.keptAside = keepAside(t, &w.error);
    if (w.keptAside.empty()) return w;
  } else if (keepCopy && old != Got::Missing) {
    // A file that cannot be read just now is kept all the same.
    w.copied = copyAside(t, old == Got::Text ? &text : nullptr, &w.error);
    if (w.copied.empty()) return w;
  }
  auto temp = writeTempText(t, record.dump(2, ' ', false, Record::error_handler_t::replace) + "\n", &w.error);
  if (!temp) return w;
  // Left-overs of writes that were cut short before their rename.
  removeStaleTemps(t, *temp);
  w.ok = commitTo(t, *temp, &w.error, &w.warning);
  return w;
}

}  // namespace pf
