#pragma once
// Tuning variables by name, from the embedded variables document. Every read
// searches the list afresh; nothing is cached.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Var {
  std::string name;
  std::string type;
  std::string valueString;
};

struct Vars {
  static constexpr std::string_view path = "data/vars.xml";

  // In document order; built once at start-up.
  static inline std::vector<Var> list;

  // Parses the embedded document.
  static void InitOnce();
  // Builds the list from a variables document, one "VAR " trace line per
  // variable.
  static void DecodeXML(std::string_view text);

  // The first variable of that exact name, or null.
  static const Var* GetVar(std::string_view name);
  // A name the document lacks reads as the empty text (so 0 as a number)
  // and is reported once on the trace channel.
  static std::string GetVarAsString(std::string_view name);
  static double GetVarAsNumber(std::string_view name);
  static std::int32_t GetVarAsInt(std::string_view name);

  // "var <name>: <value>" per variable, on the trace channel.
  static void TraceAll();
  static void ReloadXML() {}
};
