#pragma once
// A named record kept on the user's machine: one JSON object in the file
// <dir>/<name>.json.
//
// A write never loses the previous record: the new text goes to a temporary
// file in the same directory, is flushed to disk, renamed over the old file,
// and the directory is flushed. A crash at any point leaves either the old
// record or the new one, whole. A file that cannot be read as a JSON object is
// not overwritten by the next write: it is first renamed aside
// (<name>.json.unreadable-N). A write can also be asked to keep the old file:
// it is then kept byte for byte as <name>.json.bad-values-N first (copied, or
// linked when it cannot be read just then). Of each kind only the newest
// keptCopies files stay.
//
// A record file that is a symbolic link to a regular file is written through:
// the link stays and its target gets the new record.
//
// A file that is not a regular file (a FIFO, a device, a directory) counts as
// unreadable and is never opened in a way that could block. A file whose
// reading failed (an I/O error, too many open files) is not unreadable: it may
// read at the next try, and a write never moves it aside as damaged. A number
// too large for a double and a text that is not UTF-8 read as null, an object
// that repeats a key keeps its last value, and the rest of the file reads as
// written; each is counted. Nesting deeper than maxDepth is unreadable.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

class LocalStore {
 public:
  using Record = nlohmann::ordered_json;  // keeps the order of its keys

  enum class State {
    Missing,     // no file: nothing was ever written
    Ok,          // a JSON object
    Unreadable,  // a file is there but holds no JSON object, or is no regular file
    ReadFailed,  // a file is there but reading it failed; it may read at another try
  };
  struct Contents {
    State state = State::Missing;
    Record record = Record::object();
    std::string problem;       // why an unreadable file was not read
    std::size_t tooLarge = 0;  // numbers beyond a double's range, read as null
    std::size_t notText = 0;   // texts that are not UTF-8 (values read as null)
    std::size_t repeated = 0;  // keys an object holds more than once
  };
  struct WriteResult {
    bool ok = false;
    std::string error;      // why the write failed
    std::string keptAside;  // where an unreadable old file was moved, if one was
    std::string copied;     // where a copy of the old file was kept, if one was
    std::string warning;    // a written record whose directory could not be flushed
  };

  // Files larger than this are not read (a save is a few kilobytes).
  static constexpr std::size_t maxBytes = std::size_t(4) << 20;
  // Objects and lists nested deeper than this make a file unreadable.
  static constexpr std::size_t maxDepth = 64;
  // How many kept files of each kind stay (the newest).
  static constexpr int keptCopies = 5;

  // Testing aid: asked before each system call the store makes on a file,
  // with the call ("stat", "open", "read", "link", "rename", "mkstemp",
  // "fsync-dir") and the path; an answer other than 0 fails the call with
  // that errno.
  static inline std::function<int(std::string_view call, const std::string& path)> failCall;

  LocalStore(std::string dir, std::string name);

  const std::string& path() const { return path_; }

  Contents read() const;
  // Replaces the whole record; creates the directory when needed. With
  // keepCopy, the old file is kept aside before it is replaced (and nothing
  // is written when it cannot be kept).
  WriteResult write(const Record& record, bool keepCopy = false) const;

  // The two halves of write, apart so that tests can stop between them as a
  // crash would: writeTemp leaves a flushed temporary file and returns its
  // path; commit renames it over the record and flushes the directory.
  std::optional<std::string> writeTemp(const Record& record, std::string* error) const;
  // A written record whose directory cannot be flushed is committed, with a
  // warning.
  bool commit(const std::string& tempPath, std::string* error, std::string* warning = nullptr) const;

 private:
  // Where the record is written: the file, or the target of the link it is.
  struct Target {
    std::string path, dir, file;
  };
  Target target() const;
  bool commitTo(const Target& t, const std::string& tempPath, std::string* error, std::string* warning) const;
  std::string keepAside(const Target& t, std::string* error) const;
  std::string copyAside(const Target& t, const std::string* text, std::string* error) const;
  std::optional<std::string> writeTempText(const Target& t, const std::string& text,
                                           std::string* error) const;
  std::string nextName(const Target& t, const std::string& kind) const;
  void pruneKept(const Target& t, const std::string& kind) const;
  void removeStaleTemps(const Target& t, const std::string& keep) const;

  std::string dir_;
  std::string name_;
  std::string path_;
};

}  // namespace pf
