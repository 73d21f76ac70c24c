#pragma once
// An ordered list of named text parameters, as every placed object, line,
// joint and road block carries them. Text form: name=value pairs joined by
// ",", nothing escaped. Names may repeat: reads take the first entry of a
// name, writes change every entry of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ObjParameter {
  std::string name;
  std::string value;
  std::string defaultValue;  // the value it was added with
};

class ObjParameters {
 public:
  std::vector<ObjParameter> list;

  ObjParameters Clone() const { return *this; }
  // index must be below the count.
  ObjParameter& GetByIndex(std::size_t index) { return list.at(index); }
  const ObjParameter& GetByIndex(std::size_t index) const { return list.at(index); }
  void ClearAll() { list.clear(); }
  // Appends an entry; an absent value is the registry default of the name.
  void Add(std::string_view name, std::optional<std::string> value = std::nullopt);
  void SetAllDefaults();

  std::string ToString() const;
  // Sets the entries the text names (the first piece of a name wins); other
  // entries and the text's unknown names are left alone. A piece without
  // "=" changes nothing.
  void ValuesFromString(std::string_view text);
  // The list becomes the text's pairs, in order, each value also its
  // default; a piece without "=" takes the registry default.
  void CreateAllFromString(std::string_view text);

  // Each writes every entry of the name; a name not in the list adds nothing.
  void SetParam(std::string_view name, const std::string& text);
  void SetValueString(std::string_view name, const std::string& text) { SetParam(name, text); }
  void SetValueBoolean(std::string_view name, bool flag) { SetParam(name, flag ? "true" : "false"); }
  void SetValueNumber(std::string_view name, double number);
  void SetValueInt(std::string_view name, std::int32_t number) { SetParam(name, std::to_string(number)); }

  // The first entry of the name; null when there is none.
  const ObjParameter* Find(std::string_view name) const;
  std::string GetParam(std::string_view name) const { return GetValueString(name); }
  std::string GetValueString(std::string_view name, std::string_view def = "") const;
  // 0 without an entry, NaN for a text that is no number.
  double GetValueNumber(std::string_view name) const;
  std::int32_t GetValueInt(std::string_view name, std::int32_t def = 0) const;
  // True only for exactly "true".
  bool GetValueBoolean(std::string_view name) const;
};
