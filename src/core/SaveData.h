#pragma once
// The player's progress: one stored record, "trundlewick_981", of seven
// sections, each built and restored by its owner. Written as a whole, read
// once at start-up; kept as trundlewick_981.json in the save directory
// (--save-dir).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveRecord.h"

struct SaveData {
  static constexpr std::string_view id = "trundlewick_981";
  // In the order they are written and restored.
  static constexpr std::array<std::string_view, 7> sections = {
      "levels", "gamevars", "achievements", "stats", "cardata", "helppopups", "upgrades"};

  // A section's owner: builds the section, and restores it from the store.
  struct Owner {
    std::string_view key;
    SaveValue (*build)();
    void (*restore)(const SaveRecord&);
  };
  // The owners of the sections, in the order of `sections`; the shell
  // registers them at start-up.
  static inline std::vector<Owner> owners;

  // Clears the store and writes every section from its owner; false when
  // the save failed (the trace says why). A file whose values Load could not
  // all take as written, or could not read, is first kept beside the new one.
  // A file this run has not read (before Load, in the intro) is never
  // replaced: nothing is written, and that is no failure.
  static bool Save();
  // Hands every section the store holds to its owner; an empty store, or
  // none, changes nothing.
  static void Load();
  // True when the store holds data.
  static bool Exists();
  // Empties the store (a file not read yet stays, as for Save).
  static void Clear();
  // Back to a store not read yet (tests).
  static void ForgetRead();
  static void DontLoad() {}
  static void DontSave() {}

  // The directory of the store (--save-dir); empty: nothing is read or
  // written.
  static inline std::string directory;
};
