#include "sponsor/Lic.h"

#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/UrlOpener.h"
#include "ui/UI.h"

namespace {
pf::DisplayObjectContainer* g_root = nullptr;

void Hide(pf::DisplayObject* obj) {
  if (obj) obj->visible = false;
}
}  // namespace

const std::string Lic::linkURL = "https://plenwoodgames.example/MoreGames";
const std::string Lic::mainLogoName = "plenwoodGames";

void Lic::InitFromMain() {}
void Lic::Playtomic_Log() {}
void Lic::ShowIntro(std::function<void()> done) {
  if (done) done();
}
void Lic::Vandorel_SubmitStat(double, const std::string&) {}
std::string Lic::Vandorel_GetUserName(const std::string& fallback) { return fallback; }

void Lic::DoLink(const std::string& url) {
  if (!url.empty()) pf::OpenUrl(url);
}

void Lic::AnimatedMCMoreGamesButton(pf::MovieClip* clip, const std::string&) {
  if (!clip) return;
  clip->visible = true;
  UI::AddAnimatedMCButton(clip, [](pf::MouseEvent&) { DoLink(linkURL); });
}

void Lic::AnimatedMCDownloadForYourSiteButton(pf::MovieClip* clip) { Hide(clip); }

void Lic::K4LogoButton(pf::DisplayObject* button) { Hide(button); }

void Lic::MainLogoButton(pf::DisplayObjectContainer* logo) {
  if (!logo) return;
  for (int i = 0; i < logo->numChildren(); i++)
    if (auto* button = dynamic_cast<pf::Sprite*>(logo->getChildAt(i))) button->visible = false;
  auto* mine = dynamic_cast<pf::Sprite*>(logo->getChildByName(mainLogoName));
  if (!mine) return;
  mine->visible = true;
  UI::AddButton(mine, [](pf::MouseEvent&) { DoLink(linkURL); });
  mine->buttonMode = true;
}

void Lic::PlayWithScoresButton(pf::DisplayObject* button) { Hide(button); }

void LicDef::SetRoot(pf::DisplayObjectContainer* root) { g_root = root; }
pf::DisplayObjectContainer* LicDef::GetRoot() { return g_root; }
pf::Stage* LicDef::GetStage() { return g_root ? g_root->stage() : nullptr; }
