#include <algorithm>
#include <map>

#include "core/Utils.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/Trace.h"
#include "platform/UrlOpener.h"
#include "sponsor/Lic.h"
#include "sponsor/LicSettings.h"
#include "sponsor/Tracking.h"
#include "ui/UI.h"

namespace S = LicSettings;

namespace {
void Hide(pf::DisplayObject* obj) {
  if (obj) obj->visible = false;
}

const LicSku* Sku() { return LicDef::GetCurrentSku(); }

std::string Field(std::string LicSku::*field) {
  const LicSku* sku = Sku();
  return sku ? sku->*field : std::string();
}

// The label index each more-games button was set up with.
std::map<const pf::DisplayObject*, int> g_overrideIndex;
}  // namespace

const std::string Lic::moreGamesText[6] = {"More Games",  "Free Games",  "Other Games",
                                           "Great Games", "Sport Games", "Launch Games"};
const std::string Lic::moreGamesTextLinks[6] = {
    std::string(S::vandorelHome), std::string(S::vandorelHome),   std::string(S::vandorelHome),
    std::string(S::vandorelHome), std::string(S::vandorelSports), std::string(S::vandorelAction)};

bool Lic::IsPortalV() {
  int id = LicDef::GetLicensor();
  return id == LICENSOR_VANDOREL || id == LICENSOR_VANDOREL_ONSITE;
}

void Lic::DoLink(const std::string& url, const std::string& label) {
  Playtomic_Link(IsPortalV() ? pf::WithQuery(url, S::referralString) : url, label);
}

void Lic::Playtomic_Link(const std::string& url, const std::string& label, const std::string&) {
  pf::OpenUrl(url);
  Tracking::LogLink(url, label);
}

void Lic::DoLinkVandoExtra(const std::string& url, const std::string& extra) {
  Tracking::LogLink(url, extra);
  std::string link = IsPortalV() ? pf::WithQuery(url, S::referralString) : url;
  if (!extra.empty()) link = pf::WithQuery(link, extra);
  pf::OpenUrl(link);
}

void Lic::ClickedLinkURL() { DoLink(Field(&LicSku::linkURL)); }
void Lic::ClickedMainLogoURL() {
  std::string logo = Field(&LicSku::mainLogoLinkURL);
  DoLink(logo.empty() ? Field(&LicSku::linkURL) : logo);
}

void Lic::Link_Zandrel() { pf::OpenUrl(S::publisherHome, "gamereferral=" + std::string(S::referralName)); }
void Lic::Link_ZandrelRegister() { pf::OpenUrl(S::publisherLogin); }
void Lic::Link_Walkthrough() {}

void Lic::AuthorLinkPressed() {
  const int n = static_cast<int>(S::authorLinks.size());
  if (n == 0) return;
  int i = static_cast<int>(Utils::LimitNumber(0, n - 1, Utils::RandBetweenInt(0, n - 1)));
  DoLink(std::string(S::authorLinks[static_cast<std::size_t>(i)]));
}

bool Lic::HasMoreGamesButton() {
  const LicSku* sku = Sku();
  if (!sku || LicDef::GetLicensor() == LICENSOR_VANDOREL_ONSITE) return false;
  return sku->showMoreGamesButton;
}

int Lic::MoreGamesOverrideIndex(const pf::DisplayObject* clip) {
  auto it = g_overrideIndex.find(clip);
  return it == g_overrideIndex.end() ? -1 : it->second;
}

void Lic::MoreGamesButtonMCPressed(int index) {
  if (index < 0 || index > 5) {
    DoLink(Field(&LicSku::linkURL));
    return;
  }
  std::string from = moreGamesText[index];
  if (auto space = from.find(' '); space != std::string::npos) from[space] = '_';
  DoLinkVandoExtra(moreGamesTextLinks[index], "&from=" + from);
}

void Lic::AnimatedMCMoreGamesButton(pf::MovieClip* clip, const std::string&) {
  if (!clip) return;
  if (!HasMoreGamesButton() || Field(&LicSku::linkURL).empty()) {
    Hide(clip);
    return;
  }
  clip->visible = true;
  if (IsPortalV()) {
    int index = Utils::RandBetweenInt(0, 5);
    g_overrideIndex[clip] = index;
    UI::AddAnimatedMCButton(
        clip, [index](pf::MouseEvent&) { MoreGamesButtonMCPressed(index); }, moreGamesText[index]);
    return;
  }
  g_overrideIndex[clip] = -1;
  std::optional<std::string> label;
  if (LicDef::GetLicensor() == LICENSOR_TESSIVAR) label = "TESSIVAR";
  UI::AddAnimatedMCButton(
      clip,
      [](pf::MouseEvent&) {
        std::string link = Field(&LicSku::linkURL);
        if (!link.empty()) DoLink(link);
      },
      label);
}

void Lic::AnimatedMCDownloadForYourSiteButton(pf::MovieClip* clip) {
  if (!clip) return;
  if (Field(&LicSku::downloadLinkURL).empty()) {
    Hide(clip);
    return;
  }
  clip->visible = true;
  UI::AddAnimatedMCButton(clip, [](pf::MouseEvent&) { DoLink(Field(&LicSku::downloadLinkURL), "download"); });
}

void Lic::K4LogoButton(pf::DisplayObject* button) {
  if (!button) return;
  if (LicDef::GetDomain() != S::k4Domain) {
    Hide(button);
    return;
  }
  button->visible = true;
  UI::AddButton(button, [](pf::MouseEvent&) { pf::OpenUrl(S::k4Home); });
}

void Lic::RemoveMainLogoButton(pf::DisplayObjectContainer* logo) {
  if (!logo) return;
  for (int i = 0; i < logo->numChildren(); i++)
    if (auto* button = dynamic_cast<pf::Sprite*>(logo->getChildAt(i))) button->visible = false;
}

void Lic::MainLogoButton(pf::DisplayObjectContainer* logo) {
  if (!logo) return;
  for (int i = 0; i < logo->numChildren(); i++) {
    if (auto* button = dynamic_cast<pf::Sprite*>(logo->getChildAt(i)))
      button->visible = false;
    else
      pf::Trace("Lic: MainLogo Error. Null child found. (not a button?)");
  }
  std::string name = Field(&LicSku::mainLogoName);
  if (name.empty()) return;
  auto* mine = dynamic_cast<pf::Sprite*>(logo->getChildByName(name));
  if (!mine) {
    pf::Trace("Lic: MainLogo Error. Can't find logo: " + name);
    return;
  }
  mine->visible = true;
  if (Field(&LicSku::linkURL).empty()) {
    mine->buttonMode = false;
    return;
  }
  UI::AddButton(mine, [](pf::MouseEvent&) { ClickedMainLogoURL(); });
  mine->buttonMode = true;
}

void Lic::PlayWithScoresButton(pf::DisplayObject* button) {
  if (!button) return;
  std::string domain = LicDef::GetDomain();
  bool excluded = std::find(S::playWithScoresExcluded.begin(), S::playWithScoresExcluded.end(), domain) !=
                  S::playWithScoresExcluded.end();
  if (Field(&LicSku::playWithScoresURL).empty() || excluded) {
    Hide(button);
    return;
  }
  button->visible = true;
  UI::AddButton(button,
                [](pf::MouseEvent&) { DoLink(Field(&LicSku::playWithScoresURL), "play_with_scores"); });
}
