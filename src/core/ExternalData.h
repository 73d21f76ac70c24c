#pragma once
// The embedded objects-data and levels documents, the named constants of the
// objects data, the clipboard write of the editor's exports, and a debug
// reload of the objects data from a file beside the program.
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>

struct ExternalData {
  // The objects data (root "data") and the levels in use (root "data", one
  // "level" element per level).
  static inline pugi::xml_document xml;
  static inline pugi::xml_document levelsXml;
  // name -> value text of every "constant" in the "constants" elements of
  // the objects data; the same for "gameconstants".
  static inline std::map<std::string, std::string, std::less<>> constants;
  static inline std::map<std::string, std::string, std::less<>> gameconstants;
  // The function passed to the last Load or LoadObjectsExternal.
  static inline std::function<void()> completion;

  // A testing aid: when set, the levels document is read from this text in
  // place of the embedded one; a lone "level" root is one level.
  static inline std::string levelsText;
  // Whether text can stand for the levels: XML whose root is "data" holding
  // a "level" element, or a lone "level"; false with the reason.
  static bool CheckLevelsText(std::string_view text, std::string& error);

  // Read the levels from a file beside the program instead (off).
  static constexpr bool loadExternalLevels = false;

  static constexpr std::string_view objectsPath = "data/objects_data.xml";
  static constexpr std::string_view levelsPath = "data/levels.xml";
  static constexpr std::string_view externalObjectsName = "Trundlewick_Objects_Data.xml";

  // Parses both embedded documents, builds the constant maps, then calls
  // done (before returning).
  static void Load(const std::function<void()>& done);
  // Rebuilds constants and gameconstants from xml.
  static void GetConstants();
  // Puts text on the system clipboard.
  static void OutputString(const std::string& text);
  // Debug builds only: parses the objects data from externalObjectsName in
  // ExternalDir() into xml and calls done. A file that is missing or does not
  // parse changes nothing and done is not called. The constants stay as
  // they were.
  static void LoadObjectsExternal(const std::function<void()>& done);

  // Where the debug reload looks: externalDir when set (tests), else the
  // directory of the running program.
  static inline std::string externalDir;
  static std::string ExternalDir();

  // The text of an embedded file; "" (with a trace line) when the program
  // lacks it.
  static std::string_view Embedded(std::string_view path);
  // Parses a document read from `from`; a trace line says why, when it fails.
  static bool ParseText(pugi::xml_document& doc, std::string_view text, std::string_view from);
  static bool ParseEmbedded(pugi::xml_document& doc, std::string_view path) {
    return ParseText(doc, Embedded(path), path);
  }
};

// Typed readers of XML attributes, with a default for an absent attribute.
// A plain text counts as a present attribute.
struct XmlHelper {
  static std::string GetAttrString(pugi::xml_attribute attr, std::string_view def = "");
  static std::string GetAttrString(std::string_view text, std::string_view def = "");
  // "%name" reads the constant name of the objects data (NaN when there is
  // none); any other text reads as a number.
  static double GetAttrNumber(pugi::xml_attribute attr, double def = 0);
  static double GetAttrNumber(std::string_view text, double def = 0);
  // The number cut to a 32-bit integer; no constants.
  static std::int32_t GetAttrInt(pugi::xml_attribute attr, std::int32_t def = 0);
  static std::int32_t GetAttrInt(std::string_view text, std::int32_t def = 0);
  // True for "true" in any capitals; any other text is false.
  static bool GetAttrBoolean(pugi::xml_attribute attr, bool def = false);
  static bool GetAttrBoolean(std::string_view text, bool def = false);

  // The text made safe inside a double-quoted attribute value: & < > " '
  // tab and line breaks become references; other control characters, which
  // XML cannot hold, are left out.
  static std::string EscapeAttribute(std::string_view text);
};
