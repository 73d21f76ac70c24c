#include "game/Levels.h"

#include "core/ExternalData.h"
#include "game/Game.h"

void Levels::LoadAll() {
  list.clear();
  for (pugi::xml_node n : ExternalData::levelsXml.child("data").children("level")) {
    Level& l = list.emplace_back();
    l.id = XmlHelper::GetAttrString(n.attribute("id"), "1");
    l.name = XmlHelper::GetAttrString(n.attribute("name"), "undefined");
  }
}

Level* Levels::GetCurrent() {
  if (currentIndex < 0 || std::size_t(currentIndex) >= list.size()) return nullptr;
  return &list[std::size_t(currentIndex)];
}

void Levels::ClearAll() {
  for (Level& l : list) {
    const Level fresh;
    l.bestScore = fresh.bestScore;
    l.available = fresh.available;
    l.complete = fresh.complete;
    l.locked = fresh.locked;
    l.newlyAvailable = fresh.newlyAvailable;
    l.bestPlace = fresh.bestPlace;
    l.bestTime = fresh.bestTime;
    l.bestTimetrialTime0 = fresh.bestTimetrialTime0;
    l.bestTimetrialTime1 = fresh.bestTimetrialTime1;
    l.bestTimetrialTime2 = fresh.bestTimetrialTime2;
    if (Game::unlockEverything) {
      l.locked = false;
      l.available = true;
    }
  }
}

namespace {

// One saved list per progress field, by its key.
template <class T>
struct Field {
  const char* key;
  T Level::*member;
};
const Field<std::int32_t> kInts[] = {{"a", &Level::bestScore}, {"e", &Level::bestPlace}, {"f", &Level::bestTime}};
const Field<bool> kFlags[] = {
    {"b", &Level::available}, {"c", &Level::complete}, {"d", &Level::locked}, {"g", &Level::newlyAvailable}};
const Field<double> kTimes[] = {
    {"tt0", &Level::bestTimetrialTime0}, {"tt1", &Level::bestTimetrialTime1}, {"tt2", &Level::bestTimetrialTime2}};

template <class T>
SaveValue Column(T Level::*member) {
  SaveValue out = SaveValue::array();
  for (const Level& l : Levels::list) out.push_back(l.*member);
  return out;
}

template <class T, std::size_t N>
void Restore(const SaveRecord& record, const Field<T> (&fields)[N]) {
  for (const auto& f : fields)
    record.GetEach<T>(f.key, Levels::list.size(), [&](std::size_t i, T v) { Levels::list[i].*f.member = v; });
}

}  // namespace

SaveValue Levels::ToSharedObject() {
  SaveValue r = SaveValue::object();
  r["a"] = Column(&Level::bestScore);
  r["b"] = Column(&Level::available);
  r["c"] = Column(&Level::complete);
  r["d"] = Column(&Level::locked);
  r["e"] = Column(&Level::bestPlace);
  r["f"] = Column(&Level::bestTime);
  r["g"] = Column(&Level::newlyAvailable);
  r["h"] = SaveValue::array();
  r["tt0"] = Column(&Level::bestTimetrialTime0);
  r["tt1"] = Column(&Level::bestTimetrialTime1);
  r["tt2"] = Column(&Level::bestTimetrialTime2);
  return r;
}

void Levels::FromSharedObject(const SaveRecord& record) {
  if (!record.Present()) return;
  Restore(record, kInts);
  Restore(record, kFlags);
  Restore(record, kTimes);
}
