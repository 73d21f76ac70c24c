#pragma once
// The sections of the save store as their owners build and read them.
//
// An owner's ToSharedObject returns a SaveValue object of named fields and
// lists. Its FromSharedObject gets a SaveRecord: no record at all, or the
// section as read from the save file. The file is outside input, so every
// read here is checked: a field of the wrong type, a list entry of the wrong
// type and list entries beyond what the owner holds are skipped, the owner's
// value stays as it was, and one trace line says what was skipped. Every
// value of the section that is not taken as written is counted (BadValues):
// the save store keeps the file before a save replaces it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

using SaveValue = nlohmann::ordered_json;

class SaveRecord {
 public:
  // No record.
  SaveRecord() = default;
  // The section named section; value is null when the store lacks it.
  SaveRecord(std::string section, const SaveValue* value);

  bool Present() const { return value_ != nullptr; }

  // For an owner's own checks: the value of key is not taken as written
  // (out of range, say); traces what, and counts it.
  void Reject(std::string_view key, std::string_view what) const;
  // How many reads skipped or changed a value the section holds (a missing
  // field is none).
  std::size_t BadValues() const { return bad_; }

  // A field: true, with out set, when it is there with the right type.
  bool Get(std::string_view key, std::int32_t& out) const;
  bool Get(std::string_view key, double& out) const;
  bool Get(std::string_view key, bool& out) const;
  bool Get(std::string_view key, std::string& out) const;

  // True when every key names a list; otherwise traces the first that does not.
  bool HasLists(std::initializer_list<std::string_view> keys) const;
  // The length of the list key; 0, without a trace, when there is none.
  std::size_t ListSize(std::string_view key) const;

  // Entry i of the list key for every i below count: set(i, value) for each
  // entry of type T; false when there is no such list.
  template <class T, class Set>
  bool GetEach(std::string_view key, std::size_t count, Set set) const {
    const SaveValue* list = List(key);
    if (!list) return false;
    Skips skips;
    std::size_t n = std::min(list->size(), count);
    for (std::size_t i = 0; i < n; i++) {
      T v{};
      if (Convert((*list)[i], v))
        set(i, v);
      else
        skips.Add(i);
    }
    ReportList(key, skips, Kind(T{}), list->size(), count);
    return true;
  }

  // The whole list key as values of type T, entries of another type left
  // out; false, with out unchanged, when there is no such list.
  template <class T>
  bool GetList(std::string_view key, std::vector<T>& out) const {
    const SaveValue* list = List(key);
    if (!list) return false;
    Skips skips;
    std::vector<T> got;
    got.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); i++) {
      T v{};
      if (Convert((*list)[i], v))
        got.push_back(std::move(v));
      else
        skips.Add(i);
    }
    ReportList(key, skips, Kind(T{}), list->size(), list->size());
    out = std::move(got);
    return true;
  }

 private:
  struct Skips {
    std::size_t count = 0;
    std::size_t first = 0;
    void Add(std::size_t i) {
      if (count++ == 0) first = i;
    }
  };

  static bool Convert(const SaveValue& v, std::int32_t& out);
  static bool Convert(const SaveValue& v, double& out);
  static bool Convert(const SaveValue& v, bool& out);
  static bool Convert(const SaveValue& v, std::string& out);
  static const char* Kind(std::int32_t) { return "a whole number"; }
  static const char* Kind(double) { return "a number"; }
  static const char* Kind(bool) { return "true or false"; }
  static const char* Kind(const std::string&) { return "a text"; }

  const SaveValue* Field(std::string_view key) const;
  const SaveValue* List(std::string_view key) const;
  template <class T>
  bool GetField(std::string_view key, T& out) const;
  void ReportList(std::string_view key, const Skips& skips, const char* kind, std::size_t size,
                  std::size_t count) const;
  void Report(std::string_view key, std::string_view what) const;

  std::string section_;
  const SaveValue* value_ = nullptr;
  mutable std::size_t bad_ = 0;
};
