#include "core/SaveData.h"

#include <iterator>
#include <optional>

#include "core/CommandLine.h"
#include "core/SaveRecord.h"
#include "game/CarData.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/UpgradeItems.h"
#include "platform/LocalStore.h"
#include "platform/Trace.h"
#include "ui/Achievements.h"
#include "ui/HelpPopups.h"
#include "ui/Stats.h"

namespace {

struct Owner {
  std::string_view key;
  SaveValue (*build)();
  void (*restore)(const SaveRecord&);
};

// Same order as SaveData::sections.
const Owner kOwners[] = {
    {"levels", Levels::ToSharedObject, Levels::FromSharedObject},
    {"gamevars", GameVars::ToSharedObject, GameVars::FromSharedObject},
    {"achievements", Achievements::ToSharedObject, Achievements::FromSharedObject},
    {"stats", Stats::ToSharedObject, Stats::FromSharedObject},
    {"cardata", CarData::ToSharedObject, CarData::FromSharedObject},
    {"helppopups", HelpPopups::ToSharedObject, HelpPopups::FromSharedObject},
    {"upgrades", UpgradeItems::ToSharedObject, UpgradeItems::FromSharedObject},
};
static_assert(std::size(kOwners) == SaveData::sections.size());

std::optional<pf::LocalStore> Open() {
  std::string dir = SaveData::Directory();
  if (dir.empty()) return std::nullopt;
  return pf::LocalStore(dir, std::string(SaveData::id));
}

void Write(const pf::LocalStore& store, const SaveValue& record) {
  auto w = store.write(record);
  if (!w.keptAside.empty()) pf::Warn("save: the unreadable " + store.path() + " was kept as " + w.keptAside);
  if (!w.ok) pf::Warn("save: progress not saved: " + w.error);
}

}  // namespace

std::string SaveData::Directory() { return CommandLine::current ? CommandLine::current->saveDir : ""; }

void SaveData::Save() {
  auto store = Open();
  if (!store) return;
  SaveValue record = SaveValue::object();
  for (const Owner& o : kOwners) record[std::string(o.key)] = o.build();
  Write(*store, record);
}

void SaveData::Load() {
  auto store = Open();
  if (!store) return;
  auto c = store->read();
  if (c.state == pf::LocalStore::State::Unreadable) {
    pf::Warn("save: " + store->path() + " cannot be read (" + c.problem +
             "); playing from a fresh start, and the file is kept aside at the next save");
    return;
  }
  if (c.state == pf::LocalStore::State::Missing || c.record.empty()) return;
  for (auto it = c.record.begin(); it != c.record.end(); ++it) {
    bool known = false;
    for (const Owner& o : kOwners) known = known || o.key == it.key();
    if (!known) pf::Trace("save: unknown section " + it.key() + " ignored");
  }
  for (const Owner& o : kOwners) {
    std::string key(o.key);
    auto it = c.record.find(key);
    const SaveValue* section = nullptr;
    if (it == c.record.end()) {
      pf::Trace("save: no section " + key + "; it keeps its fresh values");
    } else if (!it->is_object()) {
      pf::Trace("save: section " + key + " is not a record; it keeps its fresh values");
    } else {
      section = &*it;
    }
    o.restore(SaveRecord(key, section));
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
  if (store) Write(*store, SaveValue::object());
}
