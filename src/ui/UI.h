#pragma once
// The screen framework: named screens and the switch between them.
#include <string>
#include <vector>

struct UI {
  static void InitOnce();
  static void StartTransition(const std::string& name);
  static void StartTransitionImmediate(const std::string& name);
  // The name of the screen showing now ("" for none).
  static const std::string& CurrentScreenName();
  static const std::vector<std::string>& ScreenNames();

 private:
  static inline std::string current_;
};
