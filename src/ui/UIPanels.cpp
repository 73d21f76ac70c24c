// The top bar, the yes/no dialog and the paged help overlay.
#include <memory>
#include <string>

#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/UI.h"

namespace {

std::weak_ptr<pf::DisplayObject> g_generic;

// The dialog and the overlay belong to the clips they were added to.
struct Dialog {
  std::weak_ptr<pf::MovieClip> clip;
  std::function<void(bool)> onAnswer;
} g_dialog;

std::weak_ptr<pf::MovieClip> g_help;

pf::MovieClip* ChildClip(pf::DisplayObject* parent, std::string_view name) {
  auto* c = dynamic_cast<pf::DisplayObjectContainer*>(parent);
  return c ? dynamic_cast<pf::MovieClip*>(c->getChildByName(name)) : nullptr;
}

// Takes the clip off its parent; it lives on until the next frame, as the
// handler that closed it may still be running.
void TakeOff(std::weak_ptr<pf::MovieClip>& weak) {
  std::shared_ptr<pf::MovieClip> clip = weak.lock();
  weak.reset();
  if (!clip) return;
  if (clip->parent()) clip->parent()->removeChild(clip.get());
  UI::Retire(std::move(clip));
}

}  // namespace

// ---------------------------------------------------------------- top bar

void UI::AddGeneric(pf::DisplayObjectContainer* screenClip, bool hideHome) {
  if (!screenClip) return;
  pf::DisplayObject* generic = screenClip->getChildByName("generic");
  g_generic = generic ? generic->weak_from_this() : std::weak_ptr<pf::DisplayObject>();
  AddAnimatedSFXMuteButton(ChildClip(generic, "btn_Sound"));
  pf::MovieClip* home = ChildClip(generic, "btn_Home");
  AddAnimatedMCButton(home, Generic_HomeClicked);
  if (hideHome && home) home->visible = false;
  UpdateGeneric();
}

void UI::UpdateGeneric() {
  auto generic = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(g_generic.lock());
  if (!generic) return;
  if (auto* cash = dynamic_cast<pf::TextField*>(generic->getChildByName("textPlayerCash")))
    cash->setText(std::to_string(GameVars::cash));
}

void UI::RemoveGeneric() { g_generic.reset(); }

void UI::Generic_HomeClicked(pf::MouseEvent&) { StartTransition("title"); }

pf::DisplayObjectContainer* UI::GenericMC() {
  return dynamic_cast<pf::DisplayObjectContainer*>(g_generic.lock().get());
}

// ---------------------------------------------------------------- dialog

void UI::AddAreYouSureDialog(pf::DisplayObjectContainer* parent, const std::string& question,
                             std::function<void(bool)> onAnswer) {
  if (!parent) return;
  RemoveAreYouSureDialog();
  std::shared_ptr<pf::MovieClip> clip = pf::Library::Create("Dialog_AreYouSure");
  if (!clip) return;
  parent->addChild(clip);
  g_dialog.clip = clip;
  g_dialog.onAnswer = std::move(onAnswer);
  if (auto* text = dynamic_cast<pf::TextField*>(clip->getChildByName("textQuestion")))
    text->setText(question);
  auto answer = [](bool yes) {
    auto onAnswer = std::move(g_dialog.onAnswer);
    RemoveAreYouSureDialog();
    if (onAnswer) onAnswer(yes);
  };
  AddAnimatedMCButton(ChildClip(clip.get(), "btn_yes"), [answer](pf::MouseEvent&) { answer(true); });
  AddAnimatedMCButton(ChildClip(clip.get(), "btn_no"), [answer](pf::MouseEvent&) { answer(false); });
}

void UI::RemoveAreYouSureDialog() {
  TakeOff(g_dialog.clip);
  g_dialog.onAnswer = nullptr;
}

pf::MovieClip* UI::DialogMC() { return g_dialog.clip.lock().get(); }

// ---------------------------------------------------------------- help overlay

void UI::InitHelp(pf::DisplayObjectContainer* parent) {
  if (!parent) return;
  TakeOff(g_help);
  std::shared_ptr<pf::MovieClip> help = pf::Library::Create("Screen_Help");
  if (!help) return;
  g_help = help;
  if (pf::DisplayObject* generic = help->getChildByName("generic")) generic->visible = false;
  parent->addChild(help);
  AddAnimatedMCButton(ChildClip(help.get(), "buttonPrev"), [](pf::MouseEvent&) {
    helpPage = int(Utils::LimitNumber(0, numHelpPages - 1, helpPage - 1));
    ShowHelpPage();
  });
  AddAnimatedMCButton(ChildClip(help.get(), "buttonNext"), [](pf::MouseEvent&) {
    helpPage = int(Utils::LimitNumber(0, numHelpPages - 1, helpPage + 1));
    ShowHelpPage();
  });
  AddAnimatedMCButton(ChildClip(help.get(), "buttonOK"), [](pf::MouseEvent&) {
    TakeOff(g_help);
    Game::pause = false;
  });
  numHelpPages = help->totalFrames();
  helpPage = 0;
  ShowHelpPage();
}

void UI::ShowHelpPage() {
  std::shared_ptr<pf::MovieClip> help = g_help.lock();
  if (!help) return;
  help->gotoAndStop(helpPage + 1);
  if (pf::DisplayObject* prev = help->getChildByName("buttonPrev")) prev->visible = helpPage != 0;
  if (pf::DisplayObject* next = help->getChildByName("buttonNext"))
    next->visible = helpPage != numHelpPages - 1;
}

pf::MovieClip* UI::HelpMC() { return g_help.lock().get(); }
