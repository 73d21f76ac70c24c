#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/UrlOpener.h"
#include "ui/screens/Screens.h"

namespace {

// The makers' sites and the query that tells them the visit came from here.
constexpr const char* kMakerSite = "https://quillbeam.example/";
constexpr const char* kArtStudioSite = "https://artstudio.example/";
constexpr const char* kCoDeveloperSite = "https://kestrune.example/";
constexpr const char* kArtistSite = "https://artist.example/";
constexpr const char* kReferral = "?gamereferral=vellup_credits";
constexpr const char* kOldReferral = "?gamereferral=skelvane3d_credits";

// Who made the game, with links to the makers' sites, the top bar and a
// way back to the title.
class UI_Credits : public UIScreenInstance {
 public:
  void InitScreen() override;
  void ExitScreen() override;

  static void buttonBackPressed(pf::MouseEvent&) { UI::StartTransition("title"); }
  static void link_quillbeamPressed(pf::MouseEvent&) { pf::OpenUrl(kMakerSite, kReferral); }
  static void link_artStudioPressed(pf::MouseEvent&) { pf::OpenUrl(kArtStudioSite, kReferral); }

  // Links no button of the clip calls.
  static void link_tarnholdPressed() { pf::OpenUrl(std::string(kMakerSite) + "Tarnhold.php", kOldReferral); }
  static void link_kestrunePressed() { pf::OpenUrl(kCoDeveloperSite, kOldReferral); }
  static void link_artistPressed() { pf::OpenUrl(kArtistSite, kOldReferral); }

 private:
  pf::MovieClip* Child(const char* name) const {
    return mc_ ? dynamic_cast<pf::MovieClip*>(mc_->getChildByName(name)) : nullptr;
  }
  std::shared_ptr<pf::MovieClip> mc_;
};

void UI_Credits::InitScreen() {
  UI::StartAddButtons();
  mc_ = pf::Library::Create("Screen_Credits");
  clip = mc_;
  if (!mc_) return;
  mc_->gotoAndPlay(1);
  UI::AddAnimatedMCButton(Child("buttonBack"), buttonBackPressed);
  UI::AddAnimatedMCButton(Child("btn_CreditCode"), link_quillbeamPressed);
  UI::AddAnimatedMCButton(Child("btn_CreditArt"), link_artStudioPressed);
  UI::AddGeneric(mc_.get());
}

void UI_Credits::ExitScreen() {
  UI::RemoveGeneric();
  if (mc_) mc_->stop();
  UI::RemoveAllButtons();
}

}  // namespace

std::unique_ptr<UIScreenInstance> MakeCredits() { return std::make_unique<UI_Credits>(); }
