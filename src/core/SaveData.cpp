#include "core/SaveData.h"

#include <iterator>
#include <optional>

#include "core/SaveRecord.h"
#include "platform/LocalStore.h"
#include "platform/Trace.h"

namespace {

std::optional<pf::LocalStore> Open() {
  const std::string& dir = SaveData::directory;
  if (dir.empty()) return std::nullopt;
  return pf::LocalStore(dir, std::string(SaveData::id));
}

// Set by a load that could not take every value of the file as written, or
// could not read it: the next save keeps the file as it is beside the new one.
bool keepBeforeSave = false;

// The directory whose store was read (or written) since the program began: a
// save never replaces a file that was not read first.
std::string readDirectory;
bool storeRead = false;

// What the player must hear of: a file kept aside, a save that failed.
void Tell(const std::string& line) { pf::Warn(line); }

bool Write(const pf::LocalStore& store, const SaveValue& record) {
  auto w = store.write(record, keepBeforeSave);
  if (!w.keptAside.empty()) Tell("save: the unreadable " + store.path() + " was kept as " + w.keptAside);
  if (!w.copied.empty())
    Tell("save: " + store.path() + " held values that could not be restored; it was kept as " + w.copied);
  if (w.ok || !w.copied.empty()) keepBeforeSave = false;
  if (!w.ok) Tell("save: progress not saved: " + w.error);
  if (w.ok && !w.warning.empty()) Tell("save: progress saved, but " + w.warning);
  if (w.ok) {
    storeRead = true;
    readDirectory = SaveData::directory;
  }
  return w.ok;
}

// False when a file is there that this run has not read: its progress
// would be lost.
bool MayWrite(const pf::LocalStore& store) {
  if (storeRead && readDirectory == SaveData::directory) return true;
  if (store.read().state == pf::LocalStore::State::Missing) return true;
  pf::Trace("save: not written: " + store.path() + " has not been read yet");
  return false;
}

}  // namespace

bool SaveData::Save() {
  auto store = Open();
  if (!store) return true;
  if (!MayWrite(*store)) return true;
  SaveValue record = SaveValue::object();
  for (const Owner& o : owners) record[std::string(o.key)] = o.build();
  return Write(*store, record);
}

void SaveData::Load() {
  keepBeforeSave = false;
  auto store = Open();
  if (!store) return;
  auto c = store->read();
  storeRead = true;
  readDirectory = SaveData::directory;
  if (c.state == pf::LocalStore::State::Unreadable || c.state == pf::LocalStore::State::ReadFailed) {
    pf::Warn("save: " + store->path() + " cannot be read (" + c.problem +
             "); playing from a fresh start, and the file is kept aside at the next save");
    // One that failed to read may read fine by then: it is kept all the same.
    keepBeforeSave = c.state == pf::LocalStore::State::ReadFailed;
    return;
  }
  if (c.state == pf::LocalStore::State::Missing || c.record.empty()) return;
  std::size_t bad = c.tooLarge + c.notText + c.repeated;
  if (c.tooLarge)
    pf::Trace("save: " + store->path() + ": " + std::to_string(c.tooLarge) +
              " number(s) beyond any number's range, each read as a bad value");
  if (c.notText)
    pf::Trace("save: " + store->path() + ": " + std::to_string(c.notText) +
              " text(s) not in UTF-8, each read as a bad value");
  if (c.repeated)
    pf::Trace("save: " + store->path() + ": " + std::to_string(c.repeated) +
              " key(s) given twice in one record; the last of each is read");
  for (auto it = c.record.begin(); it != c.record.end(); ++it) {
    bool known = false;
    for (const Owner& o : owners) known = known || o.key == it.key();
    if (!known) pf::Trace("save: unknown section " + it.key() + " ignored");
  }
  for (const Owner& o : owners) {
    std::string key(o.key);
    auto it = c.record.find(key);
    const SaveValue* section = nullptr;
    if (it == c.record.end()) {
      pf::Trace("save: no section " + key + "; it keeps its fresh values");
    } else if (!it->is_object()) {
      pf::Trace("save: section " + key + " is not a record; it keeps its fresh values");
      bad++;
    } else {
      section = &*it;
    }
    SaveRecord record(key, section);
    o.restore(record);
    bad += record.BadValues();
  }
  if (bad) {
    pf::Trace("save: " + store->path() +
              " holds values the game could not take as written; the file is kept as it is at the next save");
    keepBeforeSave = true;
  }
}

bool SaveData::Exists() {
  auto store = Open();
  if (!store) return false;
  auto c = store->read();
  return c.state == pf::LocalStore::State::Ok && !c.record.empty();
}

void SaveData::Clear() {
  auto store = Open();
  if (store && MayWrite(*store)) Write(*store, SaveValue::object());
}

void SaveData::ForgetRead() {
  storeRead = false;
  readDirectory.clear();
  keepBeforeSave = false;
}
