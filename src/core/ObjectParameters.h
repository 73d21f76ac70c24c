#pragma once
// The registry of object-parameter definitions: for every parameter name its
// kind of value, its default and its allowed values. Filled at start-up from
// the objects data, then from the road-block schema; a name that is already
// registered is never redefined.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ObjParam {
  std::string name;
  std::string type;
  std::string defaultValue;
  std::vector<std::string> valueList;

  // valueList becomes the text split at every comma (empty pieces kept); an
  // absent or empty text leaves the list as it is.
  void AddValuesString(const std::optional<std::string>& text);
};

class ObjectParameters {
 public:
  // The definitions of the run (Game::objectParameters).
  static ObjectParameters current;

  std::vector<ObjParam> objparamList;

  // One definition per objparam element of the objects data, in document
  // order; repeated names are all kept.
  void LoadObjectParams();
  // Registers the name unless it is registered already. An absent default
  // is the first of the values (so "" when there are none).
  void AddParam(std::string_view name, std::string_view type, std::optional<std::string> def,
                const std::optional<std::string>& values);
  // The first definition of the name, or null.
  const ObjParam* GetObjectParamByName(std::string_view name) const;
  // Its default; "" for a name nobody registered.
  std::string GetDefaultValue(std::string_view name) const;
  // name=value pieces joined by ",", an empty value taking the name's
  // default.
  std::string GetObjParamString(const std::vector<std::string>& names,
                                const std::vector<std::string>& values) const;
};
