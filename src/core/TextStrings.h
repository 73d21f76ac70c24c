#pragma once
// Translated interface texts by key, from the embedded text-strings
// document. With localisation off the table is never loaded and every lookup
// gives its key back; the fitting of a label onto one line is live either way.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

// One row: a key and its text per language.
struct TextString {
  std::string name;
  std::map<std::string, std::string, std::less<>> dictionary;

  void FromXML(pugi::xml_node element);
  // The text in the current language; none when the row lacks it.
  std::optional<std::string> GetLocalisedText() const;
};

// What the fitting of a label needs of a text field.
class FittedText {
 public:
  virtual ~FittedText() = default;
  virtual std::string text() const = 0;
  virtual void setText(const std::string& text) = 0;
  // Lines the text takes as laid out now.
  virtual int numLines() const = 0;
  virtual double fontSize() const = 0;
  // Applies a size to the whole text.
  virtual void setFontSize(double size) = 0;
};

struct TextStrings {
  static constexpr std::string_view path = "data/text_strings.xml";

  static constexpr std::int32_t LANGUAGE_EN = 0;
  static constexpr std::int32_t LANGUAGE_FR = 1;
  static constexpr std::int32_t LANGUAGE_DE = 2;
  static constexpr std::int32_t LANGUAGE_PT = 3;
  static constexpr std::int32_t LANGUAGE_ES = 4;
  static constexpr std::int32_t LANGUAGE_NL = 5;
  static constexpr std::int32_t LANGUAGE_TR = 6;
  static constexpr std::int32_t LANGUAGE_SE = 7;
  static constexpr std::int32_t LANGUAGE_IT = 8;
  static constexpr std::array<std::string_view, 9> languageLabels = {"en", "fr", "de", "pt", "es",
                                                                     "nl", "tr", "se", "it"};
  static constexpr std::array<std::int32_t, 8> supportedLanguages = {
      LANGUAGE_EN, LANGUAGE_FR, LANGUAGE_DE, LANGUAGE_PT, LANGUAGE_ES, LANGUAGE_NL, LANGUAGE_SE, LANGUAGE_IT};

  static inline std::vector<TextString> list;
  // By key lower-cased; index into list.
  static inline std::map<std::string, std::size_t, std::less<>> dict;
  static inline bool initialised = false;
  static inline std::int32_t currentLanguage = LANGUAGE_EN;

  // Loads the embedded table.
  static void InitOnce();
  // Loads the table from a text-strings document.
  static void LoadFromText(std::string_view text);
  // Forgets the table (as before loading).
  static void Unload();

  // The key's text in the current language; the key itself when the table
  // is not loaded, has no row for the key (in any capitals) or the row has
  // no text in the language.
  static std::string GetLocalisedText(std::string_view key);
  // The row stored under exactly this key, or null.
  static const TextString* GetTextString(std::string_view key);
  static std::string_view GetLabelFromIndex(std::int32_t index);

  // Replaces a button label by its row's text (only with the table loaded);
  // label is null for a button without a label field.
  static void SetAnimatedButtonText(FittedText* label, std::optional<std::string_view> key = std::nullopt);
  // Replaces a field's text by its translation and shrinks its font until
  // the text takes one line.
  static void ReplaceTextFieldText(FittedText& field, std::optional<std::string_view> key = std::nullopt);
};
