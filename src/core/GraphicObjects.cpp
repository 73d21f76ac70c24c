/*
 * Keeps pre-rendered objects in two shared containers: displayObjs holds them in order of
 * registration, so a position serves as an index, and dict finds the named ones. A lookup by name
 * falls through to Add on a miss, which fetches the clip from the library and wraps it. Lookups by
 * index also serve the label and pixel queries. InitOnce has to run before other registrations,
 * since it empties both containers and puts the font at index 0.
 */
#include "core/GraphicObjects.h"

#include "core/Utils.h"
#include "platform/Fonts.h"
#include "platform/Library.h"

const EmbeddedFont GraphicObjects::Font20{std::string(pf::fonts::kFamily), true};

void GraphicObjects::InitOnce() {
  displayObjs.clear();
  dict.clear();
  fontDobj = nullptr;
  AddFont(Font20, 12, 4294967295u, "font1");
}

void GraphicObjects::AddFont(const EmbeddedFont& font, std::int32_t size, std::uint32_t colour,
                             const std::string& name) {
  pf::TextFormat style;
  style.font = font.fontName;
  // Only the low 24 bits are kept: 4294967295 (0xFFFFFFFF) from InitOnce becomes 0xFFFFFF, white.
  style.bold = font.bold;
  style.size = size;
  style.color = colour & 0xFFFFFF;
  auto dobj = std::make_shared<DisplayObj>(nullptr, 0, 0, nullptr, name);
  dobj->CreateFont(style);
  fontDobj = dobj;
  dict[name] = dobj;
  displayObjs.push_back(dobj);
}

DisplayObj* GraphicObjects::GetDisplayObjByName(const std::string& name) {
  auto it = dict.find(name);
  if (it != dict.end()) return it->second.get();
  return Add(name, 0);
}

DisplayObj* GraphicObjects::Add(const std::string& className, std::int32_t flags,
                                const std::optional<std::string>& registrationName) {
  std::string regName = registrationName.value_or(className);
  auto clip = pf::Library::Create(className);
  if (!clip) {
    Utils::traceerror("Graphic Objects - can't find obj: " + className);
    // The null takes up an index, but dict stays untouched, so another request for the same
    // missing name tries the library again and adds another null.
    displayObjs.push_back(nullptr);
    return nullptr;
  }
  auto dobj = std::make_shared<DisplayObj>(clip, 1, flags, nullptr, regName);
  // Registering a name again redirects the lookup only; the older object stays in displayObjs, so
  // its index and pointers handed out earlier remain valid until InitOnce.
  dict[regName] = dobj;
  displayObjs.push_back(dobj);
  return dobj.get();
}

DisplayObj* GraphicObjects::GetDisplayObjByIndex(std::int32_t index) {
  if (index < 0 || index >= std::int32_t(displayObjs.size())) return nullptr;
  return displayObjs[std::size_t(index)].get();
}

// An unknown label or an empty entry gives 0, the same answer as a label on frame 0.
std::int32_t GraphicObjects::GetFrameIndexLabel(std::int32_t index, const std::string& label) {
  DisplayObj* d = GetDisplayObjByIndex(index);
  if (!d) return 0;
  for (auto& l : d->labels)
    if (l.labelName == label) return l.frameIndex;
  return 0;
}

std::uint32_t GraphicObjects::GetPixelAt(std::int32_t index, std::int32_t frame, std::int32_t x,
                                         std::int32_t y) {
  DisplayObj* d = GetDisplayObjByIndex(index);
  auto bmp = d ? d->GetBitmapData(frame) : nullptr;
  return bmp ? bmp->getPixel32(x, y) : 0;
}

std::int32_t GraphicObjects::Create(const std::string& className, const std::string&, std::int32_t flags,
                                    const std::function<void(pf::MovieClip&)>& setUp) {
  auto clip = pf::Library::Create(className);
  if (!clip) return 0;
  // Runs before the DisplayObj is built, so that the object is made from the clip as the callback
  // leaves it.
  if (setUp) setUp(*clip);
  displayObjs.push_back(std::make_shared<DisplayObj>(clip, 1, flags));
  return 0;
}

void GraphicObjects::AddDobjEmptyBitmap(const std::string&, std::int32_t width, std::int32_t height,
                                        bool transparent) {
  auto dobj = std::make_shared<DisplayObj>(nullptr, 1, 0);
  DisplayObjFrame fr;
  fr.CreateStandalone(std::make_shared<pf::BitmapData>(width, height, transparent, 0), 0, 0);
  dobj->frames.push_back(std::move(fr));
  displayObjs.push_back(dobj);
}
