#include "sponsor/Lic.h"

#include "platform/Display.h"

namespace {
pf::DisplayObjectContainer* g_root = nullptr;
}

void Lic::InitFromMain() {}
void Lic::Playtomic_Log() {}
void Lic::ShowIntro(std::function<void()> done) {
  if (done) done();
}
void Lic::Vandorel_SubmitStat(double, const std::string&) {}
std::string Lic::Vandorel_GetUserName(const std::string& fallback) { return fallback; }

void LicDef::SetRoot(pf::DisplayObjectContainer* root) { g_root = root; }
pf::DisplayObjectContainer* LicDef::GetRoot() { return g_root; }
pf::Stage* LicDef::GetStage() { return g_root ? g_root->stage() : nullptr; }
