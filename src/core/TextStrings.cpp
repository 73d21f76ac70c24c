/*
 * Loads the table of translated texts and puts them into labels. Each textstring element becomes a
 * row in list, and dict maps its lower-cased name to the row's index. Lookups find the row, then
 * its text in the current language; what happens when either is absent differs by caller. Loading
 * again discards the old rows, and with them any pointer GetTextString gave out.
 */
#include "core/TextStrings.h"

#include "core/ExternalData.h"

namespace {

// Only A to Z change; the bytes of other UTF-8 characters pass through untouched.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

void EraseFirst(std::string& s, std::string_view what) {
  auto p = s.find(what);
  if (p != std::string::npos) s.erase(p, what.size());
}

// A label's text as a key: lower-cased, its first CR and then its first LF removed.
std::string LabelKey(const FittedText& field) {
  std::string k = Lower(field.text());
  EraseFirst(k, "\r");
  EraseFirst(k, "\n");
  return k;
}

std::optional<std::string> RowText(const TextString* row) {
  if (!row) return std::nullopt;
  return row->GetLocalisedText();
}

}  // namespace

void TextString::FromXML(pugi::xml_node element) {
  name = XmlHelper::GetAttrString(element.attribute("name"));
  dictionary.clear();
  for (std::string_view label : TextStrings::languageLabels) {
    pugi::xml_attribute a = element.attribute(std::string(label).c_str());
    if (!a) continue;
    std::string v = XmlHelper::GetAttrString(a);
    // The sharp s is two bytes in UTF-8, replaced by two letters: "Straße" becomes "Strasse".
    // Later ones in the same text stay.
    auto p = v.find("\xC3\x9F");  // the first sharp s
    if (p != std::string::npos) v.replace(p, 2, "ss");
    dictionary[std::string(label)] = v;
  }
  auto en = dictionary.find("en");
  // Only an en attribute that is present but empty takes the name; an absent one stays absent.
  if (en != dictionary.end() && en->second.empty()) en->second = name;
}

std::optional<std::string> TextString::GetLocalisedText() const {
  auto it = dictionary.find(TextStrings::GetLabelFromIndex(TextStrings::currentLanguage));
  if (it == dictionary.end()) return std::nullopt;
  return it->second;
}

void TextStrings::InitOnce() { LoadFromText(ExternalData::Embedded(path)); }

void TextStrings::LoadFromText(std::string_view text) {
  Unload();
  pugi::xml_document doc;
  ExternalData::ParseText(doc, text, path);
  for (pugi::xml_node n : doc.document_element().children("textstring")) {
    TextString row;
    row.FromXML(n);
    // An index rather than a pointer, since list may move as it grows. For a repeated name the
    // last row wins.
    dict[Lower(row.name)] = list.size();
    list.push_back(std::move(row));
  }
  initialised = true;
}

void TextStrings::Unload() {
  list.clear();
  dict.clear();
  initialised = false;
}

std::string TextStrings::GetLocalisedText(std::string_view key) {
  if (!initialised) return std::string(key);
  auto it = dict.find(Lower(key));
  if (it == dict.end()) return std::string(key);
  // The key itself, in its original case, stands in when the row lacks the current language.
  return list[it->second].GetLocalisedText().value_or(std::string(key));
}

// The key is looked up as given, while dict holds lower-cased names; GetLocalisedText and LabelKey
// lower theirs beforehand.
const TextString* TextStrings::GetTextString(std::string_view key) {
  if (!initialised) return nullptr;
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : &list[it->second];
}

std::string_view TextStrings::GetLabelFromIndex(std::int32_t index) {
  if (index < 0 || std::size_t(index) >= languageLabels.size()) return {};
  return languageLabels[std::size_t(index)];
}

void TextStrings::SetAnimatedButtonText(FittedText* label, std::optional<std::string_view> key) {
  if (!initialised) return;
  // Without a key the label's own text is the key, so one of the two must be there.
  if (!key && !label) return;
  const TextString* row = key ? GetTextString(*key) : GetTextString(LabelKey(*label));
  auto text = RowText(row);
  // With no row, or no text in this language, the label keeps what it shows.
  if (label && text) label->setText(*text);
}

void TextStrings::ReplaceTextFieldText(FittedText& field, std::optional<std::string_view> key) {
  const TextString* row = key ? GetTextString(*key) : GetTextString(LabelKey(field));
  if (row) {
    // A row lacking the current language leaves the field alone; only a key without any row is
    // shown as its own text.
    if (auto text = RowText(row)) field.setText(*text);
  } else if (key) {
    field.setText(std::string(*key));
  }
  std::string t = field.text();
  if (t.empty() || t == "\n" || t == "\r") return;
  EraseFirst(t, "\r");
  EraseFirst(t, "\n");
  field.setText(t);
  // Counted here rather than read back, so a field that rounds or clamps
  // its size cannot hold the loop.
  double size = field.fontSize();
  // Shrinks the font a point at a time until the text fits one line. A field at 20 that never fits
  // is set to 19, 18 and so on down to 7, where the test below ends the loop.
  while (field.numLines() > 1) {
    size -= 1;
    field.setFontSize(size);
    if (!(size >= 8)) break;
  }
}
