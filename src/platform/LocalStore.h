#pragma once
// A named record kept on the user's machine: one JSON object in the file
// <dir>/<name>.json.
//
// A write never loses the previous record: the new text goes to a temporary
// file in the same directory, is flushed to disk, renamed over the old file,
// and the directory is flushed. A crash at any point leaves either the old
// record or the new one, whole. A file that cannot be read as a JSON object is
// not overwritten by the next write: it is first renamed aside
// (<name>.json.unreadable-N). A write can also be asked to keep a readable old
// file: it is then copied byte for byte to <name>.json.bad-values-N first.
//
// A file that is not a regular file (a FIFO, a device, a directory) counts as
// unreadable and is never opened in a way that could block. A number too
// large for a double reads as null, the rest of the file as written.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pf {

class LocalStore {
 public:
  using Record = nlohmann::ordered_json;  // keeps the order of its keys

  enum class State {
    Missing,     // no file: nothing was ever written
    Ok,          // a JSON object
    Unreadable,  // a file is there but holds no JSON object (or cannot be read)
  };
  struct Contents {
    State state = State::Missing;
    Record record = Record::object();
    std::string problem;       // why an unreadable file was not read
    std::size_t tooLarge = 0;  // numbers beyond a double's range, read as null
  };
  struct WriteResult {
    bool ok = false;
    std::string error;      // why the write failed
    std::string keptAside;  // where an unreadable old file was moved, if one was
    std::string copied;     // where a copy of a readable old file was kept, if one was
  };

  // Files larger than this are not read (a save is a few kilobytes).
  static constexpr std::size_t maxBytes = std::size_t(4) << 20;

  LocalStore(std::string dir, std::string name);

  const std::string& path() const { return path_; }

  Contents read() const;
  // Replaces the whole record; creates the directory when needed. With
  // keepCopy, a readable old file is copied aside before it is replaced (and
  // nothing is written when the copy cannot be made).
  WriteResult write(const Record& record, bool keepCopy = false) const;

  // The two halves of write, apart so that tests can stop between them as a
  // crash would: writeTemp leaves a flushed temporary file and returns its
  // path; commit renames it over the record and flushes the directory.
  std::optional<std::string> writeTemp(const Record& record, std::string* error) const;
  bool commit(const std::string& tempPath, std::string* error) const;

 private:
  std::string keepAside(std::string* error) const;
  std::string copyAside(const std::string& text, std::string* error) const;
  std::optional<std::string> writeTempText(const std::string& text, std::string* error) const;
  std::string freeName(const std::string& kind) const;
  void removeStaleTemps(const std::string& keep) const;

  std::string dir_;
  std::string name_;
  std::string path_;
};

}  // namespace pf
