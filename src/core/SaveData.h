#pragma once
// The player's progress: one stored record, "trundlewick_981", of seven
// sections, each built and restored by its owner. Written as a whole, read
// once at start-up; kept as trundlewick_981.json in the save directory
// (--save-dir).
#include <array>
#include <optional>
#include <string>
#include <string_view>

struct SaveData {
  static constexpr std::string_view id = "trundlewick_981";
  // In the order they are written and restored.
  static constexpr std::array<std::string_view, 7> sections = {
      "levels", "gamevars", "achievements", "stats", "cardata", "helppopups", "upgrades"};

  // Clears the store and writes every section from its owner; false when
  // the save failed (the trace says why). A file whose values Load could not
  // all take as written is first kept beside the new one.
  static bool Save();
  // Hands every section the store holds to its owner; an empty store, or
  // none, changes nothing.
  static void Load();
  // True when the store holds data.
  static bool Exists();
  // Empties the store.
  static void Clear();
  static void DontLoad() {}
  static void DontSave() {}

  // The directory of the store: the one the binary was started with; none
  // (so nothing is read or written) when there is no command line.
  static std::string Directory();
};
