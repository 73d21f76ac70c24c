/*
 * Parses the object and level XML, collects named constants from it and reads attributes as text,
 * numbers and booleans. Load fills both documents, then the constants, and then calls back. Number
 * attributes may refer to those constants, so they can be resolved only after GetConstants has
 * run. LoadObjectsExternal later swaps in an object document from disk, leaving the levels alone.
 */
#include "core/ExternalData.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/Num.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"

namespace {

// Comments and text are never read; only elements and attributes.
constexpr unsigned kParse = pugi::parse_default & ~pugi::parse_comments;

// Merges all groups of the given name. Clearing first drops constants from an earlier document,
// and when a name occurs twice the later value wins.
void ReadConstants(const char* group, std::map<std::string, std::string, std::less<>>& out) {
  out.clear();
  for (pugi::xml_node g : ExternalData::xml.child("data").children(group))
    for (pugi::xml_node c : g.children("constant"))
      out[XmlHelper::GetAttrString(c.attribute("name"))] = XmlHelper::GetAttrString(c.attribute("value"));
}

// The largest objects-data file the debug reload reads.
constexpr std::uintmax_t kMaxExternalBytes = std::uintmax_t(16) << 20;

}  // namespace

// A missing resource is traced and gives an empty view, so callers have no null case to handle.
std::string_view ExternalData::Embedded(std::string_view path) {
  auto text = pf::Resources::Get(path);
  if (!text) pf::Trace("XML: " + std::string(path) + " is not in the program");
  return text.value_or("");
}

bool ExternalData::ParseText(pugi::xml_document& doc, std::string_view text, std::string_view from) {
  // load_buffer makes its own copy, so the text need not outlive the call. After a failure the
  // document may hold the part parsed before the error.
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParse);
  if (r) return true;
  pf::Trace("XML: " + std::string(from) + " does not parse: " + r.description() + " at byte " +
            std::to_string(r.offset));
  return false;
}

// Parses into a local document, so the loaded levels are not disturbed. The error text is written
// only when the result is false.
bool ExternalData::CheckLevelsText(std::string_view text, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParse);
  // Tested before the general failure so that empty text gets the plainer message.
  if (r.status == pugi::status_no_document_element || (r && !doc.document_element())) {
    error = "holds no XML element";
    return false;
  }
  if (!r) {
    error = std::string("is not XML: ") + r.description() + " at byte " + std::to_string(r.offset);
    return false;
  }
  std::string root = doc.document_element().name();
  // These are the two shapes Load accepts: a data root with levels inside, or a lone level.
  if (root != "data" && root != "level") {
    error = "has the root element " + root + ", not data or level";
    return false;
  }
  if (root == "data" && !doc.document_element().child("level")) {
    error = "holds no level element";
    return false;
  }
  return true;
}

void ExternalData::Load(const std::function<void()>& done) {
  completion = done;
  ParseEmbedded(xml, objectsPath);
  if (levelsText.empty()) {
    ParseEmbedded(levelsXml, levelsPath);
  } else if (ParseText(levelsXml, levelsText, "the levels given") && !levelsXml.child("data")) {
    // A lone level element (the editor's copy of one level) is one level.
    pugi::xml_document wrapped;
    // Wrapping gives both shapes the same path, data then level. The nodes are deep-copied into
    // the wrapper before reset discards the originals, and reset copies the wrapper in turn, so it
    // can go out of scope.
    pugi::xml_node data = wrapped.append_child("data");
    for (pugi::xml_node n : levelsXml.children("level")) data.append_copy(n);
    levelsXml.reset(wrapped);
  }
  // Must follow the parsing of the object document and precede the callback, which may read
  // attributes that name constants.
  GetConstants();
  if (completion) completion();
}

void ExternalData::GetConstants() {
  ReadConstants("constants", constants);
  ReadConstants("gameconstants", gameconstants);
}

void ExternalData::OutputString(const std::string& text) {
  if (pf::Runtime* rt = pf::Runtime::Current()) rt->backend().setClipboardText(text);
}

// An explicit directory wins. Otherwise the Linux link to the running program gives its folder,
// with the current directory as the last resort.
std::string ExternalData::ExternalDir() {
  if (!externalDir.empty()) return externalDir;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// When the file is missing, too large or does not parse, the old document stays and the callback
// is not called. The constants are not reread here and keep their values until GetConstants runs.
void ExternalData::LoadObjectsExternal(const std::function<void()>& done) {
  completion = done;
  std::filesystem::path file = std::filesystem::path(ExternalDir()) / externalObjectsName;
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // The limit is 16 * 1024 * 1024 = 16777216 bytes, and a file of exactly that size is still read.
  if (ec || size > kMaxExternalBytes) {
    pf::Trace("XML: cannot reload " + file.string() + (ec ? ": " + ec.message() : ": too large"));
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    pf::Trace("XML: cannot read " + file.string());
    return;
  }
  // Parsed separately so that bad text can't damage the document in use.
  pugi::xml_document fresh;
  if (!ParseText(fresh, text.str(), file.string())) return;
  // Node handles taken from the old document are invalid from here on and must be fetched again.
  xml = std::move(fresh);
  if (completion) completion();
}

// ---------------------------------------------------------------- XmlHelper

std::string XmlHelper::GetAttrString(std::string_view text, std::string_view) { return std::string(text); }

// The default stands in for an absent attribute only; one that is present but empty gives an empty
// string.
std::string XmlHelper::GetAttrString(pugi::xml_attribute attr, std::string_view def) {
  return attr ? GetAttrString(attr.value(), def) : std::string(def);
}

// A leading percent sign names a constant: with speed set to 2.5, "%speed" gives 2.5. An unknown
// name gives NaN, not the default. The constant's own text is parsed directly, so it can't refer
// to another constant.
double XmlHelper::GetAttrNumber(std::string_view text, double) {
  if (text.starts_with('%')) {
    auto it = ExternalData::constants.find(text.substr(1));
    return it == ExternalData::constants.end() ? std::numeric_limits<double>::quiet_NaN()
                                               : Num::Parse(it->second);
  }
  return Num::Parse(text);
}

double XmlHelper::GetAttrNumber(pugi::xml_attribute attr, double def) {
  return attr ? GetAttrNumber(attr.value(), def) : def;
}

// Does no constant lookup, unlike GetAttrNumber.
std::int32_t XmlHelper::GetAttrInt(std::string_view text, std::int32_t) { return ToInt32(Num::Parse(text)); }

std::int32_t XmlHelper::GetAttrInt(pugi::xml_attribute attr, std::int32_t def) {
  return attr ? GetAttrInt(attr.value(), def) : def;
}

// Accepts "true" in any mix of case and nothing else, so "1" and "yes" are false even when the
// default is true.
bool XmlHelper::GetAttrBoolean(std::string_view text, bool) {
  if (text.size() != 4) return false;
  for (std::size_t i = 0; i < 4; i++) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != "true"[i]) return false;
  }
  return true;
}

bool XmlHelper::GetAttrBoolean(pugi::xml_attribute attr, bool def) {
  return attr ? GetAttrBoolean(attr.value(), def) : def;
}

std::string XmlHelper::EscapeAttribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // Parsers turn a literal tab or line break inside an attribute into a space, so these are
      // written as character references to survive rereading.
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      // The cast keeps UTF-8 bytes from 0x80 up, which would compare as negative where char is
      // signed.
      default:
        // Other control characters have no form in XML 1.0: left out.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}
