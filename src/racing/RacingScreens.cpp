/*
 * Registers the makers of the racing screens and holds the steps those screens share. Clip and
 * Field give null for a null parent, a missing child or one of another type, and Show, Frame and
 * SetText then do nothing, so calls can be chained over a clip that lacks a part.
 */
#include "racing/RacingScreens.h"

#include <memory>
#include <string>

#include "core/Audio.h"
#include "game/Game.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "ui/UI.h"
#include "ui/UIScreens.h"

void RacingScreens::Provide() {
  ProvideScreen("seasonscreen", MakeSeasonSelect);
  ProvideScreen("trackscreen", MakeTrackSelect);
  ProvideScreen("trackinfoscreen", MakeTrackInfo);
  ProvideScreen("upgradescreen", MakeUpgradeCar);
  ProvideScreen("levelselect", MakeLevelSelect);
  ProvideScreen("racestatsscreen", MakeRaceStats);
  ProvideScreen("levelfailed", MakeLevelFailed);
  ProvideScreen("gamecomplete", MakeGameComplete);
}

namespace race {

pf::MovieClip* Clip(pf::DisplayObject* parent, const std::string& path) {
  auto* c = dynamic_cast<pf::DisplayObjectContainer*>(parent);
  return c ? dynamic_cast<pf::MovieClip*>(c->getChildByPath(path)) : nullptr;
}

pf::TextField* Field(pf::DisplayObject* parent, const std::string& path) {
  auto* c = dynamic_cast<pf::DisplayObjectContainer*>(parent);
  return c ? dynamic_cast<pf::TextField*>(c->getChildByPath(path)) : nullptr;
}

void SetText(pf::DisplayObject* parent, const std::string& path, const std::string& text) {
  if (pf::TextField* f = Field(parent, path)) f->setText(text);
}

void Show(pf::DisplayObject* obj, bool shown) {
  if (obj) obj->visible = shown;
}

void Frame(pf::DisplayObject* obj, int frame) {
  if (auto* mc = dynamic_cast<pf::MovieClip*>(obj)) mc->gotoAndStop(frame);
}

std::string Money(long long amount) { return std::string("$").append(std::to_string(amount)); }

void EnterMenu(bool music) {
  if (music) Audio::PlayMusic("music_menus");
  // The new list has to be started before a screen adds its buttons, so EnterMenu comes first in a
  // screen's set-up.
  UI::StartAddButtons();
  if (pf::Runtime* rt = pf::Runtime::Current()) rt->backend().showCursor(true);
}

std::shared_ptr<pf::MovieClip> OpenListScreen(const char* clipName, const char* backTo, const char* self) {
  EnterMenu();
  auto mc = pf::Library::Create(clipName);
  // By now the music, button list and pointer have already been set, so a null answer still leaves
  // the menu state entered.
  if (!mc) return nullptr;
  mc->gotoAndStop(1);
  // The handlers run long after this call, so they hold their own copies of the names rather than
  // the caller's pointers.
  const std::string back = backTo, here = self;
  UI::AddAnimatedMCButton(Clip(mc.get(), "btn_back"), [back](pf::MouseEvent&) { UI::StartTransition(back); });
  UI::AddAnimatedMCButton(Clip(mc.get(), "btn_achievements"),
                          [here](pf::MouseEvent&) { UI::StartTransition("achievements", nullptr, here); });
  UI::AddGeneric(mc.get());
  return mc;
}

}  // namespace race

void RaceResultScreen::RenderForTransition(pf::BitmapData& target) {
  if (!mc_) return;
  // Made once, since each further bitmap would pile up in the clip. While no screen copy exists,
  // later calls try again. Index 0 puts it behind all other children.
  if (!lastFrame_ && Game::copyScreenBD) {
    lastFrame_ = std::make_shared<pf::Bitmap>(Game::copyScreenBD);
    mc_->addChildAt(lastFrame_, 0);
  }
  target.draw(*mc_);
}
