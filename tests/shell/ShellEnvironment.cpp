// The shell's tests run the game with every layer connected, as the binary
// does.
#include <gtest/gtest.h>

#include "shell/Connect.h"
#include "sponsor/LicDef.h"
#include "support/RunFixture.h"
#include "ui/UI.h"

namespace {

class ShellEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Shell::ConnectLayers();
    LicDef::InitFromPreloader(nullptr, "file:///trundlewick", {});
    RunFixture::initUpperLayers = [] { UI::InitOnce(); };
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

}  // namespace
