/*
 * Builds the road catalogues from an XML document and answers look-ups by name or position.
 * InitOnce parses the embedded document, registers the unmargined clips and calls InitFromXml,
 * which empties the catalogues, reads one kind of element after another and then attaches the
 * bitmaps. All of it is static state shared by the whole program, and the Add methods keep each
 * name map in step with its list. Look-ups return pointers into the vectors, so loading again or
 * adding an entry can leave earlier pointers dangling.
 */
#include "road/RoadData.h"

#include "core/DisplayObj.h"
#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Bitmap.h"
#include "platform/Trace.h"

namespace {

// The map holds the position of the last entry added under a name. The debug scan runs to the end
// of the list for the same reason: with entries a, b, a both paths give the third. Only the scan
// sees a name that was changed after its entry was added.
template <class T>
const T* ByName(const std::vector<T>& list, const std::map<std::string, std::size_t, std::less<>>& names,
                std::string_view name) {
  if (RoadData::useDebug) {
    const T* found = nullptr;
    for (const T& e : list)
      if (e.name == name) found = &e;
    return found;
  }
  auto it = names.find(name);
  return it == names.end() ? nullptr : &list[it->second];
}

// Stops at the first match where ByName gives the last, so a duplicated name can lead to two
// different entries. A result of 0 means the first entry or no match; ByName tells the two apart.
template <class T>
std::int32_t IndexByName(const std::vector<T>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].name == name) return std::int32_t(i);
  return 0;
}

template <class T>
const T* ByIndex(const std::vector<T>& list, std::int32_t index) {
  // The sign is tested before the cast, which would turn a negative index into a huge unsigned
  // one.
  return index >= 0 && std::size_t(index) < list.size() ? &list[std::size_t(index)] : nullptr;
}

template <class T>
std::string NameList(const std::vector<T>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); i++) {
    if (i) out += ',';
    out += list[i].name;
  }
  return out;
}

template <class T>
void Append(std::vector<T>& list, std::map<std::string, std::size_t, std::less<>>& names, T entry) {
  // The size before the push is the position the entry will take, and the name has to be read
  // before the entry is moved away.
  names[entry.name] = list.size();
  list.push_back(std::move(entry));
}

// ---- attribute readers of the road data

std::string Text(pugi::xml_node e, const char* name, std::string_view def = "") {
  return XmlHelper::GetAttrString(e.attribute(name), def);
}
double Number(pugi::xml_node e, const char* name, double def) {
  return XmlHelper::GetAttrNumber(e.attribute(name), def);
}
std::int32_t Int(pugi::xml_node e, const char* name, std::int32_t def) {
  return XmlHelper::GetAttrInt(e.attribute(name), def);
}
// Only the exact text "true" is true here.
bool Flag(pugi::xml_node e, const char* name, bool def) {
  pugi::xml_attribute a = e.attribute(name);
  // Other text in a present attribute, such as usexflip="1", gives false even where the default is
  // true.
  return a ? std::string_view(a.value()) == "true" : def;
}
// Missing or not a number: 0.
std::int32_t PlainInt(std::string_view text) { return ToInt32(Num::Parse(text)); }
std::int32_t PlainInt(pugi::xml_node e, const char* name) { return PlainInt(e.attribute(name).value()); }

// Every element of that name inside every container of that name.
template <class Fn>
void EachInContainers(pugi::xml_node root, const char* container, const char* element, Fn fn) {
  for (pugi::xml_node c : root.children(container))
    for (pugi::xml_node e : c.children(element)) fn(e);
}

std::shared_ptr<pf::BitmapData> FrameBitmap(DisplayObj* dobj, std::int32_t frame) {
  return dobj ? dobj->GetBitmapData(frame) : nullptr;
}

BillboardDef ReadBillboard(pugi::xml_node e) {
  BillboardDef b;
  b.name = Text(e, "name");
  b.mcName = Text(e, "mc");
  b.dobj = GraphicObjects::GetDisplayObjByName(b.mcName);
  // The document counts these frames from 1, so frame 3 becomes 2. Subtracting as a double keeps
  // the lowest int from overflowing.
  b.frame = ToInt32(double(Int(e, "frame", 1)) - 1);
  b.yoffset = Number(e, "yoffset", 0);
  b.goBySoundName = Text(e, "gobysfx");
  b.extendDown = Flag(e, "extenddown", false);
  // Without the attribute the scale is 1, not the 10 the struct starts with.
  b.origScale = Number(e, "scale", 1);
  std::string anim = Text(e, "anim");
  // The range is taken as written, without the shift that frame gets: "2,5" gives 2 and 5, "2"
  // alone gives 2 and 0. Without the attribute both ends stay -1.
  if (!anim.empty()) {
    auto pieces = Utils::Split(anim, ',');
    b.frameMin = PlainInt(pieces[0]);
    b.frameMax = pieces.size() > 1 ? PlainInt(pieces[1]) : 0;
  }
  b.useXFlip = Flag(e, "usexflip", true);
  for (pugi::xml_node c : e.children("collision")) b.collisions.emplace_back().FromXML(c);
  return b;
}

// A band or pattern list is one entry per unit; a count from the document
// is untrusted, so a list stops growing at this size (with a trace line).
constexpr std::size_t kMaxListEntries = 65536;

template <class T>
void AppendRepeated(std::vector<T>& list, T value, std::int32_t count, const std::string& owner) {
  if (count <= 0) return;
  // Taking the smaller value first keeps the unsigned subtraction from wrapping. With 65530
  // entries in the list and a count of 10, room is 6 and four entries are dropped.
  std::size_t room = kMaxListEntries - std::min(list.size(), kMaxListEntries);
  if (std::size_t(count) > room) {
    pf::Trace("road data: " + owner + " has more than " + std::to_string(kMaxListEntries) +
              " band or pattern entries; the rest are dropped");
    count = std::int32_t(room);
  }
  list.insert(list.end(), std::size_t(count), value);
}

// Colours run on from band to band in document order. A band with a texture adds the top pixel row
// of that texture and ignores length; one without repeats its colour length times, so a missing
// length adds nothing.
RoadEdgeDef ReadEdge(pugi::xml_node e) {
  RoadEdgeDef edge;
  edge.name = Text(e, "name");
  edge.physicalSurface = Text(e, "physsurface");
  edge.mcName = Text(e, "mc");
  edge.mcFrame = Int(e, "frame", 0);
  for (pugi::xml_node band : e.children("band")) {
    std::string tex = Text(band, "tex");
    if (tex.empty()) {
      std::uint32_t colour = 0xFF000000u | Utils::rgbStringToUint(Text(band, "col", "128,128,128"));
      AppendRepeated(edge.colorList, colour, PlainInt(band, "length"), edge.name);
      continue;
    }
    std::int32_t frame = std::max(0, ToInt32(double(Int(band, "frame", 1)) - 1));
    auto bmp = FrameBitmap(GraphicObjects::GetDisplayObjByName(tex), frame);
    // A band whose clip or frame is missing takes up no width, so the bands after it move inwards.
    if (!bmp) continue;
    for (int x = 0; x < bmp->width(); x++) edge.colorList.push_back(bmp->getPixel32(x, 0) | 0xFF000000u);
  }
  edge.MakeEditorBitmapDataFromColors();
  return edge;
}

RoadSurfaceDef ReadSurface(pugi::xml_node e) {
  RoadSurfaceDef s;
  s.name = Text(e, "name");
  s.mcName = Text(e, "mc");
  s.mcName_moving = Text(e, "movingmc");
  s.physicalSurface = Text(e, "physsurface");
  // Counted from 0 in the document already, unlike a billboard's or a band's frame, so nothing is
  // subtracted.
  s.frame = Int(e, "frame", 0);
  // Patterns are stored as runs: value 2 repeated 3 times and then value 0 once gives 2, 2, 2, 0.
  for (pugi::xml_node p : e.children("pattern")) {
    std::int32_t value = PlainInt(p, "value");
    AppendRepeated(s.pattern, value, PlainInt(p, "repeat"), s.name);
  }
  return s;
}

}  // namespace

// The clips have to be registered before the document is read, because ReadEdge fetches texture
// pixels while reading and takes row 0 as the top of the art.
void RoadData::InitOnce() {
  xml_data.reset();
  ExternalData::ParseEmbedded(xml_data, documentPath);
  CacheUnmarginedClips();
  InitFromXml(xml_data);
}

void RoadData::InitFromXml(const pugi::xml_document& doc) {
  Clear();
  pugi::xml_node root = doc.child("data");

  EachInContainers(root, "physicalsurfaces", "physicalsurface", [](pugi::xml_node e) {
    RoadPhysicalSurface s;
    s.name = Text(e, "name");
    s.dust = Text(e, "dust");
    s.topSpeedModifier = Number(e, "topspeedmod", 1);
    s.accelModifier = Number(e, "accelmod", 1);
    AddPhysicalSurface(std::move(s));
  });

  // Every billboard is also a group of its own name; explicit groups come
  // after them.
  std::int32_t groupIndex = 0;
  // The counter steps once per group added, so index equals the position in billboardGroups: two
  // billboards take 0 and 1, and the first explicit group gets 2. An explicit group named like a
  // billboard takes over the look-up of that name.
  for (pugi::xml_node e : root.children("billboard")) {
    BillboardDef b = ReadBillboard(e);
    BillboardGroup own;
    own.name = b.name;
    own.index = groupIndex++;
    own.AddBillboard(b.name);
    AddBillboard(std::move(b));
    AddBillboardGroup(std::move(own));
  }
  for (pugi::xml_node e : root.children("billboardgroup")) {
    BillboardGroup g;
    g.name = Text(e, "name");
    for (pugi::xml_node bb : e.children("bb")) g.AddBillboard(Text(bb, "name"));
    g.index = groupIndex++;
    AddBillboardGroup(std::move(g));
  }

  EachInContainers(root, "edgesegments", "edgesegment", [](pugi::xml_node e) { AddEdgeDef(ReadEdge(e)); });
  EachInContainers(root, "roadsurfaces", "roadsurface",
                   [](pugi::xml_node e) { AddRoadSurface(ReadSurface(e)); });

  CreateRoadBitmaps();
}

// Works on the stored entries by reference, so it has to follow the reading. An edge without a
// clip name keeps a null bitmap, while a surface without a bitmap is reported.
void RoadData::CreateRoadBitmaps() {
  for (RoadEdgeDef& e : roadEdgeBlocks)
    if (!e.mcName.empty()) e.origBD = FrameBitmap(GraphicObjects::GetDisplayObjByName(e.mcName), e.mcFrame);
  for (RoadSurfaceDef& s : roadSurfaces) {
    s.dobj = GraphicObjects::GetDisplayObjByName(s.mcName);
    s.origBD = FrameBitmap(s.dobj, s.frame);
    if (!s.origBD)
      pf::Trace("road data: surface " + s.name + " has no bitmap (" + s.mcName + " frame " +
                std::to_string(s.frame) + "); its floor is not drawn");
  }
}

void RoadData::CacheUnmarginedClips() {
  // Clips already registered are left as they are, so a repeated call adds nothing.
  for (const char* name : unmarginedClips)
    if (!GraphicObjects::dict.count(name)) GraphicObjects::Add(name, 2);
}

// Each list goes together with its map, since a map left behind would hold positions past the end
// of the list. The parsed document and the tunables are kept.
void RoadData::Clear() {
  billboardDefs.clear();
  billboardGroups.clear();
  roadPhysicalSurfaces.clear();
  roadEdgeBlocks.clear();
  roadSurfaces.clear();
  billboardDefs_NameDictionary.clear();
  billboardGroups_NameDictionary.clear();
  roadPhysicalSurfaces_NameDictionary.clear();
  roadEdgeBlocks_NameDictionary.clear();
  roadSurfaces_NameDictionary.clear();
}

void RoadData::AddBillboard(BillboardDef def) {
  Append(billboardDefs, billboardDefs_NameDictionary, std::move(def));
}
void RoadData::AddBillboardGroup(BillboardGroup group) {
  Append(billboardGroups, billboardGroups_NameDictionary, std::move(group));
}
void RoadData::AddPhysicalSurface(RoadPhysicalSurface surface) {
  Append(roadPhysicalSurfaces, roadPhysicalSurfaces_NameDictionary, std::move(surface));
}
void RoadData::AddEdgeDef(RoadEdgeDef def) {
  Append(roadEdgeBlocks, roadEdgeBlocks_NameDictionary, std::move(def));
}
void RoadData::AddRoadSurface(RoadSurfaceDef def) {
  Append(roadSurfaces, roadSurfaces_NameDictionary, std::move(def));
}

const BillboardDef* RoadData::GetBillboardByName(std::string_view name) {
  return ByName(billboardDefs, billboardDefs_NameDictionary, name);
}
const BillboardGroup* RoadData::GetBillboardGroupByName(std::string_view name) {
  return ByName(billboardGroups, billboardGroups_NameDictionary, name);
}
const RoadPhysicalSurface* RoadData::GetRoadPhysicalSurfaceByName(std::string_view name) {
  return ByName(roadPhysicalSurfaces, roadPhysicalSurfaces_NameDictionary, name);
}
const RoadEdgeDef* RoadData::GetEdgeDefByName(std::string_view name) {
  return ByName(roadEdgeBlocks, roadEdgeBlocks_NameDictionary, name);
}
const RoadSurfaceDef* RoadData::GetRoadSurfaceByName(std::string_view name) {
  return ByName(roadSurfaces, roadSurfaces_NameDictionary, name);
}

std::int32_t RoadData::GetBillboardIndexByName(std::string_view name) {
  return IndexByName(billboardDefs, name);
}
std::int32_t RoadData::GetEdgeDefIndexByName(std::string_view name) {
  return IndexByName(roadEdgeBlocks, name);
}
std::int32_t RoadData::GetRoadSurfaceIndexByName(std::string_view name) {
  return IndexByName(roadSurfaces, name);
}

// Given a result of GetBillboardIndexByName, this yields the first billboard for an unknown name,
// and null only when there are no billboards.
const BillboardDef* RoadData::GetBillboardByIndex(std::int32_t index) {
  return ByIndex(billboardDefs, index);
}
const RoadEdgeDef* RoadData::GetEdgeDefByIndex(std::int32_t index) { return ByIndex(roadEdgeBlocks, index); }
const RoadSurfaceDef* RoadData::GetRoadSurfaceDefByIndex(std::int32_t index) {
  return ByIndex(roadSurfaces, index);
}

std::string RoadData::GetBillboardGroupListString() { return NameList(billboardGroups); }
std::string RoadData::GetEdgeSegmentListString() { return NameList(roadEdgeBlocks); }
std::string RoadData::GetRoadSurfaceListString() { return NameList(roadSurfaces); }
