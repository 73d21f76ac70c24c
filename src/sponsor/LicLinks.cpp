/*
 * Sets up the sponsor buttons for the current edition and opens their links. The button methods
 * mostly follow one pattern: ignore null, hide the button if the edition or domain has no use for
 * it, else show it and attach a click handler. Handlers read the edition's links when pressed, and
 * most go through DoLink, which adds the referral for portal V and logs the link. More-games
 * buttons also keep a record per clip, which ties the label drawn for a button to the link it
 * opens.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Utils.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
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

// Reads one text field of the current edition by member pointer. No edition gives an empty string,
// so callers need just one test for both cases.
std::string Field(std::string LicSku::*field) {
  const LicSku* sku = Sku();
  return sku ? sku->*field : std::string();
}

// What a more-games set-up keeps with its clip: the label index, and the
// tag of a simple button's container. An entry whose clip is gone is stale.
struct MoreGamesRecord {
  // Tells a live clip from a destroyed one whose address has been used again by a new clip.
  std::weak_ptr<const pf::DisplayObject> clip;
  int moreGamesOverrideIndex = -1;
  std::string from;
};
// The key serves for lookup and is not dereferenced, so an entry may outlive its clip until it is
// found stale.
std::map<const pf::DisplayObject*, MoreGamesRecord> g_moreGames;

MoreGamesRecord* FindRecord(const pf::DisplayObject* clip) {
  auto it = g_moreGames.find(clip);
  if (it == g_moreGames.end()) return nullptr;
  // Erasing here means a new clip at an old address does not inherit the old label index.
  if (it->second.clip.expired()) {
    g_moreGames.erase(it);
    return nullptr;
  }
  return &it->second;
}

// Finds the clip's record or makes a fresh one with index -1. The reference stays good while other
// clips are added, since map entries do not move.
MoreGamesRecord& RecordOf(const pf::DisplayObject* clip) {
  if (MoreGamesRecord* r = FindRecord(clip)) return *r;
  // Stale entries are otherwise dropped only when looked up, so this sweep keeps the map from
  // growing with clips that are gone.
  if (g_moreGames.size() > 64)
    std::erase_if(g_moreGames, [](const auto& kv) { return kv.second.clip.expired(); });
  MoreGamesRecord& r = g_moreGames[clip];
  // The clip must be owned by a shared_ptr. Otherwise the weak pointer is empty and the record
  // counts as stale at its next lookup.
  r = {clip->weak_from_this(), -1, ""};
  return r;
}

// A label written where an animated button shows it: its field, and the
// copy inside its animation when it has one.
void WriteLabel(pf::MovieClip* clip, const std::string& label) {
  // Either field may be missing, and a path that does not lead to a text field is skipped.
  for (const char* path : {"buttonName", "buttonAnimation.buttonText.buttonName"})
    if (auto* field = dynamic_cast<pf::TextField*>(clip->getChildByPath(path))) field->setText(label);
}

bool MoreGamesShown() { return Lic::HasMoreGamesButton() && !Field(&LicSku::linkURL).empty(); }

// Whether there is a button and the edition shows more-games buttons; a
// button it does not show is hidden.
bool MoreGamesButtonShown(pf::DisplayObject* button) {
  if (!button) return false;
  if (MoreGamesShown()) return true;
  Hide(button);
  return false;
}

// The label handler of a clip: the label its set-up (or a reset) drew.
ButtonHandler LabelHandler(const pf::DisplayObject* clip) {
  // The index is looked up at the press, not now, so a label redrawn later opens its own link. The
  // captured pointer is used just as a map key.
  return [clip](pf::MouseEvent&) { Lic::MoreGamesButtonMCPressed(Lic::MoreGamesOverrideIndex(clip)); };
}
}  // namespace

// Runs parallel to moreGamesTextLinks: one index picks both label and link. A change of length
// must also reach the 0 to 5 draws and the range test in MoreGamesButtonMCPressed.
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
  // The referral is added before the call, so on portal V the logged address includes it.
  Playtomic_Link(IsPortalV() ? pf::WithQuery(url, S::referralString) : url, label);
}

void Lic::Playtomic_Link(const std::string& url, const std::string& label, const std::string&) {
  pf::OpenUrl(url);
  Tracking::LogLink(url, label);
}

void Lic::DoLinkVandoExtra(const std::string& url, const std::string& extra) {
  // Logs the plain address with the extra text as its label; the referral and the extra are added
  // only to the address that is opened.
  Tracking::LogLink(url, extra);
  std::string link = IsPortalV() ? pf::WithQuery(url, S::referralString) : url;
  if (!extra.empty()) link = pf::WithQuery(link, extra);
  pf::OpenUrl(link);
}

void Lic::ClickedLinkURL() { DoLink(Field(&LicSku::linkURL)); }
void Lic::ClickedMainLogoURL() {
  std::string logo = Field(&LicSku::mainLogoLinkURL);
  // The logo's own link wins, and the edition's general link stands in when it is empty.
  DoLink(logo.empty() ? Field(&LicSku::linkURL) : logo);
}

void Lic::Link_Zandrel() { pf::OpenUrl(S::publisherHome, "gamereferral=" + std::string(S::referralName)); }
void Lic::Link_ZandrelRegister() { pf::OpenUrl(S::publisherLogin); }
void Lic::Link_Walkthrough() {}

void Lic::AuthorLinkPressed() {
  const int n = static_cast<int>(S::authorLinks.size());
  if (n == 0) return;
  // The limit keeps the index in the list whatever the roll returns; the empty list has already
  // been turned away, so n - 1 is at least 0.
  int i = static_cast<int>(Utils::LimitNumber(0, n - 1, Utils::RandBetweenInt(0, n - 1)));
  DoLink(std::string(S::authorLinks[static_cast<std::size_t>(i)]));
}

bool Lic::HasMoreGamesButton() {
  const LicSku* sku = Sku();
  // The on-site edition has no more-games button whatever its row says.
  if (!sku || LicDef::GetLicensor() == LICENSOR_VANDOREL_ONSITE) return false;
  return sku->showMoreGamesButton;
}

int Lic::MoreGamesOverrideIndex(const pf::DisplayObject* clip) {
  const MoreGamesRecord* r = FindRecord(clip);
  // A clip without a live record gives -1, which MoreGamesButtonMCPressed takes as the edition's
  // own link.
  return r ? r->moreGamesOverrideIndex : -1;
}

std::string Lic::MoreGamesFrom(const pf::DisplayObject* clip) {
  const MoreGamesRecord* r = FindRecord(clip);
  return r ? r->from : std::string();
}

bool Lic::HasPrequelButton() { return !Field(&LicSku::prequelLinkURL).empty(); }
bool Lic::HasFacebookButton() { return !Field(&LicSku::facebookLinkURL).empty(); }
bool Lic::HasDownloadForYourSiteButton() { return !Field(&LicSku::downloadLinkURL).empty(); }

// Completes a relative link from the movie's address. With the movie at /games/play.swf,
// "walkthrough.html" becomes /games/walkthrough.html on the same host, while "/walkthrough.html"
// becomes /walkthrough.html. Empty links, full links, and links of a movie without a web address
// come back unchanged.
std::string Lic::ResolveLink(const std::string& url) {
  if (url.empty() || url.find("://") != std::string::npos) return url;
  std::string base = LicDef::MovieUrl();
  if (!pf::IsWebLink(base)) return url;
  // The query and fragment go first, because a slash inside them would be taken for the end of the
  // folder below.
  base = base.substr(0, base.find_first_of("?#"));
  if (url.front() == '/') {
    std::size_t host = base.find("://") + 3;
    return base.substr(0, base.find('/', host)) + url;
  }
  std::size_t slash = base.rfind('/');
  // The last slash belongs to "://" when the address has no path, so the link is joined to the
  // bare host.
  if (slash < base.find("://") + 3) return base + "/" + url;
  return base.substr(0, slash + 1) + url;
}

void Lic::MoreGamesButtonMCPressedSimple() {
  std::string link = Field(&LicSku::linkURL);
  if (!link.empty()) DoLink(link);
}

void Lic::MoreGamesButtonMCPressed(int index) {
  // -1 marks a button without a drawn label, and anything outside the six labels is treated alike.
  if (index < 0 || index > 5) {
    DoLink(Field(&LicSku::linkURL));
    return;
  }
  std::string from = moreGamesText[index];
  // Only the first space is replaced, which is enough for these two-word labels: index 1 sends
  // "&from=Free_Games".
  if (auto space = from.find(' '); space != std::string::npos) from[space] = '_';
  DoLinkVandoExtra(moreGamesTextLinks[index], "&from=" + from);
}

void Lic::AnimatedMCMoreGamesButton(pf::MovieClip* clip, const std::string&) {
  if (!MoreGamesButtonShown(clip)) return;
  clip->visible = true;
  MoreGamesRecord& record = RecordOf(clip);
  if (IsPortalV()) {
    // Drawn anew at each set-up and stored before the label is read, so the text shown and the
    // link opened share one index.
    record.moreGamesOverrideIndex = Utils::RandBetweenInt(0, 5);
    UI::AddAnimatedMCButton(clip, LabelHandler(clip), moreGamesText[record.moreGamesOverrideIndex]);
    return;
  }
  record.moreGamesOverrideIndex = -1;
  std::optional<std::string> label;
  if (LicDef::GetLicensor() == LICENSOR_TESSIVAR) label = "TESSIVAR";
  UI::AddAnimatedMCButton(
      clip, [](pf::MouseEvent&) { Lic::MoreGamesButtonMCPressedSimple(); }, label);
}

void Lic::MCMoreGamesButton(pf::MovieClip* clip, const std::string&, bool keepLabel) {
  if (!MoreGamesButtonShown(clip)) return;
  clip->visible = true;
  MoreGamesRecord& record = RecordOf(clip);
  record.moreGamesOverrideIndex = -1;
  auto* field = dynamic_cast<pf::TextField*>(clip->getChildByName("buttonName"));
  // Keeps the text from taking the mouse away from the button around it.
  if (field) field->mouseEnabled = false;
  // With keepLabel the authored text stays and the index remains -1, so a press opens the
  // edition's link.
  if (IsPortalV() && !keepLabel) {
    record.moreGamesOverrideIndex = Utils::RandBetweenInt(0, 5);
    if (field) field->setText(moreGamesText[record.moreGamesOverrideIndex]);
  }
  UI::AddMCButton(clip, LabelHandler(clip));
}

// Wraps a simple button in a new clip that takes over its name, place and transform, and returns
// that clip as a borrowed pointer. Null means the button was missing or has been hidden.
pf::DisplayObjectContainer* Lic::MoreGamesButton(pf::DisplayObject* button, const std::string& tag) {
  if (!MoreGamesButtonShown(button)) return nullptr;
  auto container = std::make_shared<pf::MovieClip>();
  container->name = button->name;
  container->setMatrix(button->matrix());
  // Keeps the button alive through removeChild, which may drop the parent's reference before the
  // container takes it.
  std::shared_ptr<pf::DisplayObject> held = button->shared_from_this();
  if (pf::DisplayObjectContainer* parent = button->parent()) {
    // Inserting at the button's own index keeps the stacking order. With the button at 3, the
    // container takes 3, the button moves to 4 and is then removed.
    parent->addChildAt(container, parent->getChildIndex(button));
    parent->removeChild(button);
  }
  // The container already carries the transform, and leaving it on the button would apply it
  // twice.
  held->setMatrix({});
  held->visible = true;
  container->addChild(held);
  if (LicDef::GetLicensor() == LICENSOR_TESSIVAR) {
    // Without the edition's own art the authored button stays.
    if (std::shared_ptr<pf::MovieClip> own = pf::Library::Create("buttonMoreGamesTessivar")) {
      own->setX(held->x());
      own->setY(held->y());
      own->setScaleX(held->scaleX());
      own->setScaleY(held->scaleY());
      container->removeChild(held.get());
      container->addChild(own);
    }
  }
  MoreGamesRecord& record = RecordOf(container.get());
  record.moreGamesOverrideIndex = -1;
  record.from = tag;
  container->buttonMode = true;
  // Makes the container the target of the mouse, whichever art lies inside it.
  container->mouseChildren = false;
  UI::AddButton(container.get(), LabelHandler(container.get()));
  return container.get();
}

// Only redraws the label and index. It attaches no handler, since a label handler from the set-up
// looks the new index up when pressed.
void Lic::ResetAnimatedMCMoreGamesButton(pf::MovieClip* clip) {
  if (!MoreGamesButtonShown(clip)) return;
  MoreGamesRecord& record = RecordOf(clip);
  record.moreGamesOverrideIndex = Utils::RandBetweenInt(0, 5);
  WriteLabel(clip, moreGamesText[record.moreGamesOverrideIndex]);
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
  // Shown on one hosting domain only. The link opens directly, without the referral or the log
  // entry DoLink would add.
  if (LicDef::GetDomain() != S::k4Domain) {
    Hide(button);
    return;
  }
  button->visible = true;
  if (auto* sprite = dynamic_cast<pf::Sprite*>(button)) sprite->buttonMode = true;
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
    // Hides each sprite first, so that just the edition's logo is visible at the end. Children of
    // another kind are traced and left as they are.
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
  // An edition with no general link shows its logo as a plain picture, with no handler attached.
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
  // Two grounds for hiding: the edition has no such page, or the hosting domain is on the excluded
  // list.
  if (Field(&LicSku::playWithScoresURL).empty() || excluded) {
    Hide(button);
    return;
  }
  button->visible = true;
  UI::AddButton(button,
                [](pf::MouseEvent&) { DoLink(Field(&LicSku::playWithScoresURL), "play_with_scores"); });
}

void Lic::AnimatedMCPrequelButton(pf::MovieClip* clip) {
  if (!clip) return;
  if (!HasPrequelButton()) {
    Hide(clip);
    return;
  }
  clip->visible = true;
  // The link is read and resolved at the press, so it follows the edition and movie address in
  // force then.
  UI::AddAnimatedMCButton(clip, [](pf::MouseEvent&) { DoLink(ResolveLink(Field(&LicSku::prequelLinkURL))); });
}

void Lic::BarebonesMCPrequelButton(pf::MovieClip* clip) {
  if (!clip) return;
  if (!HasPrequelButton()) {
    Hide(clip);
    return;
  }
  clip->visible = true;
  UI::AddBarebonesMCButton(clip,
                           [](pf::MouseEvent&) { DoLink(ResolveLink(Field(&LicSku::prequelLinkURL))); });
}

void Lic::AnimatedMCFacebookButton(pf::MovieClip* clip) {
  if (!clip) return;
  if (!HasFacebookButton()) {
    Hide(clip);
    return;
  }
  clip->visible = true;
  UI::AddAnimatedMCButton(clip, [](pf::MouseEvent&) {
    // Goes past DoLink, so no referral is added even on portal V.
    Playtomic_Link(ResolveLink(Field(&LicSku::facebookLinkURL)), "facebook");
  });
}

void Lic::AnimatedMCWalkthroughButton(pf::MovieClip* clip) {
  if (!clip) return;
  if (Field(&LicSku::walkthroughURL).empty()) {
    Hide(clip);
    return;
  }
  clip->visible = true;
  UI::AddAnimatedMCButton(
      clip, [](pf::MouseEvent&) { DoLink(ResolveLink(Field(&LicSku::walkthroughURL))); }, "walkthrough");
}

void Lic::WalkthroughButton(pf::DisplayObject* button) {
  if (!button) return;
  if (Field(&LicSku::walkthroughURL).empty()) {
    Hide(button);
    return;
  }
  button->visible = true;
  // Only sprites have a button mode; another kind of display object still gets the handler.
  if (auto* sprite = dynamic_cast<pf::Sprite*>(button)) sprite->buttonMode = true;
  UI::AddButton(button, [](pf::MouseEvent&) { DoLink(ResolveLink(Field(&LicSku::walkthroughURL))); });
}

void Lic::AuthorButton(pf::DisplayObject* button) {
  if (!button) return;
  const LicSku* sku = Sku();
  // Having no edition hides the button just as an edition that forbids the author link does.
  if (!sku || !sku->allowAuthorLink) {
    Hide(button);
    return;
  }
  button->visible = true;
  if (auto* sprite = dynamic_cast<pf::Sprite*>(button)) sprite->buttonMode = true;
  UI::AddButton(button, [](pf::MouseEvent&) { AuthorLinkPressed(); });
}
