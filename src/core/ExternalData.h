#pragma once
// The embedded documents.
#include <functional>

struct ExternalData {
  // Parses the embedded documents, then calls done (before returning).
  static void Load(const std::function<void()>& done);
};
