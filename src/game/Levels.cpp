/*
 * Turns the XML levels document into a list of level records, answers look-ups on that list, and
 * carries progress to and from the save. LoadAll takes two steps per level: PreLoadLevel appends a
 * record with the descriptive data, then LoadLevel fills in its lines, objects, joints and, where
 * present, map and road. A level's position in the list is also its position in the document, the
 * value of currentIndex and its slot in the saved arrays, so these orders have to agree. Progress
 * is saved by field, one array across the levels, and not as one record per level.
 */
#include "game/Levels.h"

#include <limits>

#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/RoadLayout.h"

namespace {

// The level element at a position of the levels document.
pugi::xml_node LevelElement(std::int32_t index) {
  // Counts from the first element on every call. An index with no element gives a null node, whose
  // attributes and children read as empty in pugixml, so the readers fall back to their defaults.
  std::int32_t i = 0;
  for (pugi::xml_node n : ExternalData::levelsXml.child("data").children("level"))
    if (i++ == index) return n;
  return {};
}

std::string Text(pugi::xml_node e, const char* name, std::string_view def = "") {
  return XmlHelper::GetAttrString(e.attribute(name), def);
}

// Plain number of an attribute (0 when absent; no constants).
double Plain(pugi::xml_node e, const char* name) { return Num::Parse(e.attribute(name).value()); }

std::vector<std::string> Pieces(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view p : Utils::Split(text, ',')) out.emplace_back(p);
  return out;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string out;
  // Puts the comma before each piece but the first, giving back the form that Pieces splits.
  for (std::size_t i = 0; i < pieces.size(); i++) out += (i ? "," : "") + pieces[i];
  return out;
}

void ReadLines(Level& level, pugi::xml_node element) {
  level.lines.clear();
  for (pugi::xml_node n : element.children("line")) {
    auto line = std::make_shared<EdLine>();
    line->id = Text(n, "id");
    line->type = XmlHelper::GetAttrInt(n.attribute("type"), 0);
    // Written by the editor for a rectangle; older files have none.
    line->primitiveType = Text(n, "primitive", EdLine::PRIMITIVE_LINE);
    // The points of several "points" elements are joined into this one line, in document order.
    for (pugi::xml_node p : n.children("points"))
      for (const pf::Point& pt : Utils::PointArrayFromString(Text(p, "a"))) line->AddPoint(pt.x, pt.y);
    line->objParameters.ValuesFromString(Text(n, "params"));
    level.lines.push_back(std::move(line));
  }
}

void ReadObject(Level& level, pugi::xml_node n) {
  // An absent scale becomes 1, while an absent position or rotation becomes 0. The object is
  // appended without clearing the instances first, so it is the fullyLoaded check in LoadLevel
  // that keeps a repeated load from doubling them.
  auto obj = Levels::CreateLevelObjInstanceAt(
      n.attribute("type").value(), Plain(n, "x"), Plain(n, "y"), Plain(n, "rot"),
      XmlHelper::GetAttrNumber(n.attribute("scale"), 1), "", Text(n, "params"));
  obj->id = Text(n, "id");
  level.instances.push_back(std::move(obj));
}

void ReadJoints(Level& level, pugi::xml_node element) {
  level.joints.clear();
  for (pugi::xml_node group : element.children("joints"))
    for (pugi::xml_node n : group.children("joint")) {
      auto j = std::make_shared<EdJoint>();
      j->name = Text(n, "id");
      std::string kind = Text(n, "type");
      auto number = [&](const char* a) { return XmlHelper::GetAttrNumber(n.attribute(a), 0); };
      auto names = [&] {
        j->obj0Name = Text(n, "objid0");
        j->obj1Name = Text(n, "objid1");
      };
      // The kind decides which attributes are read: "rev" takes one point from x and y, "dist" and
      // "prism" take two from x0, y0, x1 and y1, and "switch" takes only the two object names.
      if (kind == "rev") {
        j->SetType(EdJoint::Type_Rev);
        names();
        j->rev_pos = {number("x"), number("y")};
      } else if (kind == "dist") {
        j->SetType(EdJoint::Type_Distance);
        names();
        j->dist_pos0 = {number("x0"), number("y0")};
        j->dist_pos1 = {number("x1"), number("y1")};
      } else if (kind == "prism") {
        j->SetType(EdJoint::Type_Prismatic);
        names();
        j->prism_pos = {number("x0"), number("y0")};
        j->prism_pos1 = {number("x1"), number("y1")};
      } else if (kind == "switch") {
        j->SetType(EdJoint::Type_Switch);
        names();
      } else {
        // Plays as a bare revolute joint; the element is kept for the writer.
        for (pugi::xml_attribute a : n.attributes()) j->keptAttributes.emplace_back(a.name(), a.value());
      }
      j->objParameters.ValuesFromString(Text(n, "params"));
      level.joints.push_back(std::move(j));
    }
}

void ReadMap(Level& level, pugi::xml_node map) {
  // Cells from all "mapdata" rows go into one flat array, row after row. Row lengths are not
  // compared with the bounds here, so the document has to keep them consistent.
  level.map.clear();
  level.mapMinX = XmlHelper::GetAttrInt(map.attribute("minx"), 0);
  level.mapMaxX = XmlHelper::GetAttrInt(map.attribute("maxx"), 0);
  level.mapMinY = XmlHelper::GetAttrInt(map.attribute("miny"), 0);
  level.mapMaxY = XmlHelper::GetAttrInt(map.attribute("maxy"), 0);
  level.mapCellW = XmlHelper::GetAttrInt(map.attribute("cellw"), 32);
  level.mapCellH = XmlHelper::GetAttrInt(map.attribute("cellh"), 32);
  for (pugi::xml_node row : map.children("mapdata"))
    for (std::int32_t cell : Utils::HexArrayFromString(Text(row, "a"))) level.map.push_back(cell);
}

// Turns an index into a pointer, or nullptr when it is out of range. The pointer refers to an
// element of the list, so it must not be kept across LoadAll, which clears that list.
Level* InList(std::int32_t index) {
  if (index < 0 || std::size_t(index) >= Levels::list.size()) return nullptr;
  return &Levels::list[std::size_t(index)];
}

}  // namespace

// ---------------------------------------------------------------- LevelBase

EdLine* LevelBase::GetLineByName(std::string_view name) const {
  // With duplicate ids the first line wins. The caller gets a plain pointer; ownership stays with
  // the level's list.
  for (const auto& l : lines)
    if (l->id == name) return l.get();
  return nullptr;
}

EdLine* LevelBase::GetLineByIndex(std::int32_t index) const {
  if (index < 0 || std::size_t(index) >= lines.size()) return nullptr;
  return lines[std::size_t(index)].get();
}

// ---------------------------------------------------------------- reading

void Levels::LoadAll() {
  list.clear();
  std::int32_t count = 0;
  for ([[maybe_unused]] pugi::xml_node n : ExternalData::levelsXml.child("data").children("level")) count++;
  // The order matters: LoadLevel finds its record by index and returns without doing anything when
  // PreLoadLevel has not appended it yet.
  for (std::int32_t i = 0; i < count; i++) {
    PreLoadLevel(i);
    LoadLevel(i);
  }
}

// The index only selects the XML element; the record goes to the end of the list. Calls therefore
// have to run 0, 1, 2 and so on from an empty list, or records and elements stop matching.
void Levels::PreLoadLevel(std::int32_t index) {
  pugi::xml_node e = LevelElement(index);
  Level l;
  l.id = Text(e, "id", "1");
  l.name = Text(e, "name", "undefined");
  l.displayName = Text(e, "displayname", "undefined");
  l.description = Text(e, "desc", "undefined");
  l.category = XmlHelper::GetAttrInt(e.attribute("category"), 0);
  l.bgFrame = XmlHelper::GetAttrInt(e.attribute("bg"), 1);
  l.creator = Text(e, "creator");
  LoadGameSpecificLevelData(l, e);
  for (pugi::xml_node h : e.children("helpscreen"))
    l.helpscreenFrames.push_back(XmlHelper::GetAttrInt(h.attribute("frame"), 0));
  list.push_back(std::move(l));
}

void Levels::LoadGameSpecificLevelData(Level& level, pugi::xml_node element) {
  pugi::xml_node r = element.child("skelvane");
  level.laps = XmlHelper::GetAttrInt(r.attribute("laps"), 1);
  level.timetrialtimeSeconds = ToInt32(XmlHelper::GetAttrNumber(r.attribute("timetrialtime"), 90));
  // "total,checkpoint"; a missing piece is not a number.
  std::string timeText = Text(r, "time", "60,30");
  auto time = Utils::Split(timeText, ',');
  level.timeSeconds = Num::Parse(time[0]);
  // A time of "45" gives 45 seconds in total and NaN for the checkpoint. Comparisons such as
  // less-than or equality with NaN are false, so code using the value has to allow for that.
  level.checkpointTimeSeconds =
      time.size() > 1 ? Num::Parse(time[1]) : std::numeric_limits<double>::quiet_NaN();
  level.prizeTimes = Pieces(Text(r, "prizetimes", "10,20"));
  level.prizeAmounts = Pieces(Text(r, "prizeamounts", "100,10"));
  level.cartype = XmlHelper::GetAttrInt(r.attribute("cartype"), 0);
  level.laps = 1;
}

void Levels::LoadLevel(std::int32_t index) {
  Level* level = InList(index);
  if (!level || level->fullyLoaded) return;
  level->Calculate();
  // Set before the reading starts, so a look-up of this same level made meanwhile would return the
  // record instead of reading it again.
  level->fullyLoaded = true;
  pugi::xml_node e = LevelElement(index);

  ReadLines(*level, e);
  // Grouped objects are added first and loose ones after them, so the instance order can differ
  // from the document order. The group an object came from is not recorded.
  for (pugi::xml_node group : e.children("objgroup"))
    for (pugi::xml_node n : group.children("obj")) ReadObject(*level, n);
  for (pugi::xml_node n : e.children("obj")) ReadObject(*level, n);
  ReadJoints(*level, e);

  // The road is read only beside a map.
  pugi::xml_node map = e.child("map");
  if (!map) return;
  ReadMap(*level, map);
  if (pugi::xml_node road = e.child("road")) {
    level->roadLayout = std::make_shared<RoadLayout>();
    level->roadLayout->FromXML(road);
  }
}

// Builds an object that belongs to no level yet; the caller adds it to the instances, as
// ReadObject does.
std::shared_ptr<EdObj> Levels::CreateLevelObjInstanceAt(const std::string& type, double x, double y,
                                                        double rot, double scale, const std::string& instance,
                                                        const std::optional<std::string>& params) {
  auto o = std::make_shared<EdObj>();
  o->typeName = type;
  o->x = x;
  o->y = y;
  o->rot = rot;
  o->scale = scale;
  o->instanceName = instance;
  // Only an absent optional skips this. ReadObject passes a string even when the attribute is
  // missing, so its objects get the call with empty text.
  if (params) o->objParameters.CreateAllFromString(*params);
  return o;
}

// ---------------------------------------------------------------- look-ups

Level* Levels::GetLevel(std::int32_t index) {
  // Loads the contents on first use; later calls return at the fullyLoaded check. An index out of
  // range gives nullptr.
  LoadLevel(index);
  return InList(index);
}

Level* Levels::GetCurrent() { return GetLevel(currentIndex); }

// Skips loading, so lines, objects and joints may still be empty. Enough for names, descriptions
// or progress.
Level* Levels::GetLevelLight(std::int32_t index) { return InList(index); }

std::vector<std::shared_ptr<EdObj>>* Levels::GetCurrentLevelInstances() {
  Level* l = GetCurrent();
  return l ? &l->instances : nullptr;
}

std::vector<std::shared_ptr<EdJoint>>* Levels::GetCurrentLevelJoints() {
  Level* l = GetCurrent();
  return l ? &l->joints : nullptr;
}

Level* Levels::GetLevelById(std::string_view id) {
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].id == id) return GetLevel(std::int32_t(i));
  return nullptr;
}

std::int32_t Levels::GetLevelIndexById(std::string_view id) {
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].id == id) return std::int32_t(i);
  // No match gives 0, which is also the index of the first level, so the result alone does not
  // tell the two apart.
  return 0;
}

std::int32_t Levels::GetLevelIndexByName(std::string_view name) {
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].name == name) return std::int32_t(i);
  return 0;
}

// Gaps are ignored: with levels 0 and 2 available and 1 not, the result is 2. With none available
// it is 0.
std::int32_t Levels::GetHighestAvailableLevelIndex() {
  std::int32_t highest = 0;
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].available) highest = std::int32_t(i);
  return highest;
}

void Levels::SetCurrentByName(std::string_view name) {
  // The loop runs to the end, so among equal names the last one is selected, whereas
  // GetLevelIndexByName returns the first. An unknown name leaves the current level as it was.
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].name == name) currentIndex = std::int32_t(i);
}

// Counts completed levels with any rating other than 0.
std::int32_t Levels::CountPerfectLevels() {
  std::int32_t n = 0;
  for (const Level& l : list)
    if (l.complete && l.rating != 0) n++;
  return n;
}

void Levels::IncrementLevel() {
  currentIndex++;
  if (currentIndex >= std::int32_t(list.size())) currentIndex = 0;
}

void Levels::DecrementLevel() {
  currentIndex--;
  // Wraps from the first level to the last. With an empty list the index becomes -1, for which
  // GetLevel returns nullptr.
  if (currentIndex < 0) currentIndex = std::int32_t(list.size()) - 1;
}

// Writes the level's race data back as the element LoadGameSpecificLevelData reads, joining the
// lists and the two times with commas again. Values are escaped for use inside quotes; the lap
// count is not written.
std::string Levels::GetGameSpecificLevelDataXML(std::int32_t index) {
  const Level* l = InList(index);
  if (!l) return "";
  auto attr = [](const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + XmlHelper::EscapeAttribute(value) + "\"";
  };
  return "\t<skelvane" + attr("prizetimes", Joined(l->prizeTimes)) +
         attr("prizeamounts", Joined(l->prizeAmounts)) +
         attr("time", Num::ToText(l->timeSeconds) + "," + Num::ToText(l->checkpointTimeSeconds)) +
         attr("cartype", std::to_string(l->cartype)) +
         attr("timetrialtime", std::to_string(l->timetrialtimeSeconds)) + " />";
}

// ---------------------------------------------------------------- progress

void Levels::ClearAll() {
  for (Level& l : list) {
    // A default-constructed level supplies the starting values, so they are defined in one place.
    // Only progress fields are copied from it; loaded contents stay.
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
    // Has to follow the copying above, which would otherwise overwrite the unlocked state.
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
  // Pairs a save key with a pointer to the member it fills, so one loop can restore several fields
  // of the same type.
  const char* key;
  T Level::*member;
};
// The tables are split by value type because Restore handles one type per call. Their keys must
// match those written by ToSharedObject; a new saved field needs an entry in both.
const Field<std::int32_t> kInts[] = {
    {"a", &Level::bestScore}, {"e", &Level::bestPlace}, {"f", &Level::bestTime}};
const Field<bool> kFlags[] = {
    {"b", &Level::available}, {"c", &Level::complete}, {"d", &Level::locked}, {"g", &Level::newlyAvailable}};
const Field<double> kTimes[] = {{"tt0", &Level::bestTimetrialTime0},
                                {"tt1", &Level::bestTimetrialTime1},
                                {"tt2", &Level::bestTimetrialTime2}};

template <class T>
SaveValue Column(T Level::*member) {
  // Adds one value per level in list order, so the third value belongs to level index 2.
  // Reordering the levels would attach old progress to different ones.
  SaveValue out = SaveValue::array();
  for (const Level& l : Levels::list) out.push_back(l.*member);
  return out;
}

// The callback indexes the list without a check of its own and relies on the list size handed to
// GetEach as the limit.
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
  // Without a saved section the levels keep their present progress. The list has to be loaded
  // before this runs, since its size decides how many values are asked for.
  if (!record.Present()) return;
  Restore(record, kInts);
  Restore(record, kFlags);
  Restore(record, kTimes);
}
