#include "road/RoadData.h"

namespace {

template <class T>
const T* ByName(const std::vector<T>& list, const std::map<std::string, std::size_t, std::less<>>& names,
                std::string_view name) {
  auto it = names.find(name);
  return it == names.end() ? nullptr : &list[it->second];
}

template <class T>
std::int32_t IndexByName(const std::vector<T>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].name == name) return std::int32_t(i);
  return 0;
}

template <class T>
const T* ByIndex(const std::vector<T>& list, std::int32_t index) {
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
  names[entry.name] = list.size();
  list.push_back(std::move(entry));
}

}  // namespace

void RoadData::InitOnce() {}

void RoadData::Clear() {
  billboardDefs.clear();
  billboardGroups.clear();
  roadEdgeBlocks.clear();
  roadSurfaces.clear();
  billboardDefs_NameDictionary.clear();
  billboardGroups_NameDictionary.clear();
  roadEdgeBlocks_NameDictionary.clear();
  roadSurfaces_NameDictionary.clear();
}

void RoadData::AddBillboard(BillboardDef def) {
  Append(billboardDefs, billboardDefs_NameDictionary, std::move(def));
}
void RoadData::AddBillboardGroup(BillboardGroup group) {
  Append(billboardGroups, billboardGroups_NameDictionary, std::move(group));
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
