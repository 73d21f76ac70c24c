/*
 * Builds the HUD clip once, then copies the game's state into it on each update. The numbers come
 * from Game, GameVars, Vars and Zones, while the controller keeps only display state such as the
 * smoothed dial speed, the overlay's counter and what the distance meter was last drawn from.
 * Pieces are looked up by name at each use, and a missing one is skipped. InitOnce has to come
 * first: without a clip, the level set-up and Update return at once. The ride overlays and the
 * zone flash are started by one call and then run to their end by later updates.
 */
#include "ui/HudController.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/BuildFlags.h"
#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/KeyReader.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/LaunchGauge.h"
#include "game/RoadObjects.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/PauseMenu.h"
#include "ui/SponsorButtons.h"
#include "ui/UI.h"

namespace {

void SetVisible(pf::DisplayObject* obj, bool on) {
  if (obj) obj->visible = on;
}

void SetText(pf::TextField* field, const std::string& text) {
  if (field) field->setText(text);
}

// The dial's angle for a speed, in degrees: 0 at -140, vmax at +100, not
// held in range.
double NeedleAngle(double speed, double vmax) { return -140 + 240 * speed / vmax; }

}  // namespace

// Looked up afresh at each call, so no pointer to a child is held that could outlive the clip.
// Callers must be ready for null.
pf::DisplayObject* HudController::Child(std::string_view path) const {
  return hudMC ? hudMC->getChildByPath(path) : nullptr;
}

// Null both when the name is missing and when the child is of another kind, so one test by the
// caller covers both.
pf::MovieClip* HudController::ChildClip(std::string_view path) const {
  return dynamic_cast<pf::MovieClip*>(Child(path));
}

pf::TextField* HudController::ChildText(std::string_view path) const {
  return dynamic_cast<pf::TextField*>(Child(path));
}

// ------------------------------------------------------------ set-up

void HudController::InitOnce() {
  // Dropped before the enable test, so a disabled HUD ends up with no clip and the other methods
  // see that.
  hudMC = nullptr;
  if (!enable) return;
  hudMC = pf::Library::Create("hud");
  if (!hudMC) return;
  SponsorButtons::MoreGames(ChildClip("btn_MoreGames"), "hud");
  UI::AddAnimatedMCButton(ChildClip("btn_Pause"), [this](pf::MouseEvent&) { ButtonPausePressed(); });
  UI::AddAnimatedSFXMuteButton(ChildClip("btn_Sound"));
  UI::SetNonPropagateMouse(Child("btn_Sound"));
  UI::SetNonPropagateMouse(Child("btn_Pause"));
  // The M key's sign starts true to the effects' state.
  UI::SetupSFXMuteButton(Child("btn_sfxMute"));
  // The layer is added last so that it lies above the clip's own children. The mouse is switched
  // off for the layer and again for each piece on it.
  overlaySpr = std::make_shared<pf::Sprite>();
  overlaySpr->mouseEnabled = false;
  hudMC->addChild(overlaySpr);
  meterFlag = std::make_shared<pf::Sprite>();
  meterFace = std::make_shared<pf::Sprite>();
  // The flag goes in before the face, so the face is drawn over it where the two meet.
  for (const auto& piece : {meterFlag, meterFace}) {
    piece->mouseEnabled = false;
    overlaySpr->addChild(piece);
  }
  // The layer and its pieces are new here, but the records of what was drawn may be from an
  // earlier clip. Without this reset the meter could take its art as already drawn and leave the
  // new pieces empty.
  ClearDistanceMeter();
  HideSwitchedOffPieces();
}

void HudController::SetupMuteButtons() {
  if (!enable || !hudMC) return;
  UI::SetupAnimatedSFXMuteButton(Child("btn_Sound"));
  // InitOnce has already set this button up, so its button wiring is taken off before the same
  // clip is handed over again.
  UI::RemoveAnimatedMCButton(Child("btn_MoreGames"));
  SponsorButtons::MoreGames(ChildClip("btn_MoreGames"), "hud");
}

// (The game resets the gauge's value just before.)
void HudController::InitForLevel() {
  if (!enable || !hudMC) return;
  // Collects checkpoints from the active objects, so the level's objects must exist by now.
  InitProgressBarForLevel();
  InitZoneChange();
  StopOverlay();
}

void HudController::InitZoneChange() {
  // Each level warms the flash again. The piece index needs no reset here, because it goes back to
  // 0 when the next copy is made.
  zoneFlashWarm_ = false;
  flashCopy_.reset();
  if (pf::MovieClip* flash = ChildClip("zoneChangeFlash")) {
    flash->stop();
    flash->visible = false;
  }
}

void HudController::Hide() {
  if (hudMC) hudMC->visible = false;
}

void HudController::Show() {
  if (hudMC) hudMC->visible = true;
}

// ------------------------------------------------------------ each tick

void HudController::Update() {
  // Keys are read after the pieces are updated, so a pause or restart comes once this tick's
  // values are on show. Show comes last, which means that Hide lasts only until the next Update.
  if (!enable || !hudMC) return;
  UpdateDebugTexts();
  UpdateGoodBadOverlays();
  UpdateSpeedo();
  UpdateZoneChange();
  WarmZoneChange();
  UpdateLauncher();
  UpdateBombBar();
  UpdateModePanels();
  UpdateKeyPresses();
  Show();
}

void HudController::UpdateDebugTexts() {
  pf::TextField* speed = ChildText("textSpeed");
  pf::TextField* debug = ChildText("textDebug1");
  // Both texts are blanked first, so nothing old stays when debugging is off or there is no
  // player.
  SetText(speed, "");
  SetText(debug, "");
  if (!BuildFlags::usedebug || !Game::goPlayer) return;
  SetText(speed, "Speed: " + Utils::NumberToString2DP(Game::goPlayer->xvel) + " / " +
                     Utils::NumberToString2DP(Game::goPlayer->yvel));
  SetText(debug, "last bounce yvel " + Utils::NumberToString2DP(GameVars::lastPlayerYvel));
}

// ------------------------------------------------------------ ride overlays

void HudController::StartGoodOverlay() {
  // Only the state changes here; the clips follow in the next UpdateGoodBadOverlays, which also
  // hides the other overlay.
  overlayCounter = 0;
  showGoodOverlay = true;
  showBadOverlay = false;
}

void HudController::StartBadOverlay() {
  overlayCounter = 0;
  showGoodOverlay = false;
  showBadOverlay = true;
}

void HudController::StopOverlay() {
  overlayCounter = 0;
  showGoodOverlay = false;
  showBadOverlay = false;
  // Both clips are rewound but not hidden here. The next UpdateGoodBadOverlays hides them from the
  // cleared flags.
  for (const char* name : {"hud_qte_big_win", "hud_qte_big_fail"})
    if (pf::MovieClip* clip = ChildClip(name)) clip->gotoAndStop(1);
}

void HudController::UpdateGoodBadOverlays() {
  pf::MovieClip* good = ChildClip("hud_qte_big_win");
  pf::MovieClip* bad = ChildClip("hud_qte_big_fail");
  SetVisible(good, showGoodOverlay);
  SetVisible(bad, showBadOverlay);
  pf::MovieClip* running = showGoodOverlay ? good : showBadOverlay ? bad : nullptr;
  if (!running) return;
  // Half a frame a tick. The counter runs 0.5, 1, 1.5, 2, so frame 1 is set for three ticks and
  // later ones for two each; a 10-frame clip reaches its end on tick 20. Values below 1 are raised
  // to 1 because frames count from 1.
  overlayCounter += 0.5;
  running->gotoAndStop(overlayCounter < 1 ? 1 : int(overlayCounter));
  if (overlayCounter >= running->totalFrames()) StopOverlay();
}

// ------------------------------------------------------------ speed dial

void HudController::UpdateSpeedo() {
  const double vmax = Vars::GetVarAsNumber("player_max_xvel_b");
  const double vstop = Vars::GetVarAsNumber("player_dead_min_xvel");
  GameObj* hero = Game::goPlayer;
  const double xvel = hero ? hero->xvel : 0;
  // The pointer closes a tenth of the gap each tick: from 0 towards 100 it reads 10, 19, then
  // 27.1. With no player the target is 0 and it sinks back. Both marks use the unsmoothed values.
  speedoToSpeed += (xvel - speedoToSpeed) * 0.1;
  pf::DisplayObject* minspeed = Child("speedo.minspeed");
  // vmax is the divisor in NeedleAngle, so it must not be 0. With vmax 100, a stop speed of 25
  // puts the mark at -140 + 60 = -80 degrees.
  if (minspeed) minspeed->setRotation(NeedleAngle(vstop, vmax));
  if (pf::DisplayObject* pointer = Child("speedo.pointer"))
    pointer->setRotation(NeedleAngle(speedoToSpeed, vmax));
  // A maxXvel that is not a number leaves the mark at its last angle.
  if (pf::DisplayObject* top = Child("speedo.topspeed"); top && hero && !std::isnan(hero->maxXvel))
    top->setRotation(NeedleAngle(hero->maxXvel, vmax));
  // Below vstop + 40 the mark blinks by bit 2 of the level timer: hidden for timer values 0 to 3,
  // shown for 4 to 7, and so on. The test uses the true speed, so the warning does not lag behind
  // with the pointer.
  SetVisible(minspeed, !(xvel < vstop + 40 && (Game::levelTimer & 4) == 0));
}

// ------------------------------------------------------------ zone flash

void HudController::StartZoneChange() {
  if (Game::autoPlay) return;
  if (pf::MovieClip* flash = ChildClip("zoneChangeFlash")) {
    flash->visible = true;
    flash->gotoAndPlay(1);
  }
}

void HudController::UpdateZoneChange() {
  if (Game::autoPlay) return;
  pf::MovieClip* flash = ChildClip("zoneChangeFlash");
  // The clip's visibility doubles as the sign that the flash is running. The clip plays by itself
  // after gotoAndPlay; this only catches its last frame.
  if (!flash || !flash->visible || flash->currentFrame() != flash->totalFrames()) return;
  flash->visible = false;
  flash->stop();
}

// The flash's art is rasterised in the frames before the hero reaches a
// new zone, one piece of art a frame, drawn from a copy of the clip out of
// sight, so that the frame the flash starts in draws from kept rasters.
void HudController::WarmZoneChange() {
  if (zoneFlashWarm_ || Game::autoPlay) return;
  pf::MovieClip* flash = ChildClip("zoneChangeFlash");
  // The stage gives the size and quality to draw with. Without one, nothing is marked as done and
  // the next tick tries again.
  pf::Stage* stage = flash ? flash->stage() : nullptr;
  if (!stage) return;
  if (!flashCopy_) {
    // Work waits until the scene names a next background. Once the copy exists this test is passed
    // over, so warming goes on to its end even if the value returns to 0.
    if (RoadObjects::SceneNow().nextBg0 == 0) return;
    flashCopy_ = pf::Library::Create(flash->className());
    flashPiece_ = 0;
    // A failed copy counts as warmed, so creation is not tried again on every tick of the level.
    if (!flashCopy_) {
      zoneFlashWarm_ = true;
      return;
    }
  }
  // The bitmap is thrown away; only the rasters that the drawing leaves in the library matter. The
  // copy is not on the stage, so the matrix comes from the real clip, to match the place and scale
  // the flash will have.
  pf::BitmapData scratch(stage->stageWidth(), stage->stageHeight());
  pf::RenderContext rc{scratch, scratch.rect(), stage->quality != "low"};
  const pf::Matrix world = flash->concatenatedMatrix();
  const std::size_t before = pf::Library::ArtRasterisations();
  // Pieces whose art is already kept do not raise the count, so the loop passes over them and
  // stops after the first that does. With five pieces and the first two kept, one tick draws
  // pieces 0 to 2, the next piece 3, and the next piece 4.
  while (flashPiece_ < flashCopy_->numChildren() && pf::Library::ArtRasterisations() == before)
    flashCopy_->getChildAt(flashPiece_++)->renderTree(rc, world, pf::ColorTransform{});
  if (flashPiece_ >= flashCopy_->numChildren()) {
    zoneFlashWarm_ = true;
    flashCopy_.reset();
  }
}

// ------------------------------------------------------------ launch gauge

// The game swings the value (game/LaunchGauge.h) just before this update;
// the HUD shows it.
void HudController::UpdateLauncher() {
  pf::MovieClip* gauge = ChildClip("launcher");
  if (!gauge) return;
  if (GameVars::isLaunching) gauge->setRotation(0);
  gauge->visible = LaunchGauge::IsShown();
  gauge->gotoAndStop(LaunchGauge::Frame(gauge->totalFrames()));
}

// ------------------------------------------------------------ rocket bar

void HudController::UpdateBombBar() {
  pf::MovieClip* bar = ChildClip("bombBar");
  // Level 0 gives frame 1 and a full bar the last frame. A 51-frame bar at half power gives 1 + 50
  // / 2 = frame 26. The cast cuts fractions off, so the last frame waits for a full bar.
  // powerBarMax must not be 0.
  if (bar)
    bar->gotoAndStop(int(1 + (bar->totalFrames() - 1) * GameVars::powerBarLevel / GameVars::powerBarMax));
  // The button shows while the bar is full; the call beside it pulses then
  // and rests otherwise.
  pf::DisplayObject* button = Child("bombBar.hud_rocket_button");
  pf::MovieClip* text = ChildClip("bombBar.hud_rocket_text");
  // Hidden before the early return, so the button stays away during a launch or a ride even with a
  // full bar. The text is neither started nor stopped on that path.
  SetVisible(button, false);
  if (GameVars::isLaunching || (Game::goPlayer && Game::goPlayer->IsPlayerRiding())) return;
  if (GameVars::powerBarLevel >= GameVars::powerBarMax) {
    SetVisible(button, true);
    if (text) text->play();
  } else if (text) {
    text->stop();
  }
}

// ------------------------------------------------------------ mode panels

void HudController::UpdateModePanels() {
  struct Panels {
    int frame;
    bool bar, speedo, distance, time, score, crash;
  };
  // Indexed by game mode, so the rows must stay in mode order. The first number is the frame of
  // "hudMode", one more than the mode.
  static constexpr Panels kModes[] = {
      {1, true, true, true, false, true, false},     // normal
      {2, true, true, false, true, true, false},     // time trial
      {3, true, true, false, false, false, true},    // creature crash
      {4, false, false, false, false, true, false},  // cave
      {5, true, true, true, false, true, false},     // unlimited
  };
  // An unknown mode is shown as mode 0, which also keeps the index inside the table.
  const std::int32_t mode = GameVars::gameMode >= 0 && GameVars::gameMode <= 4 ? GameVars::gameMode : 0;
  const Panels& p = kModes[mode];
  if (pf::MovieClip* back = ChildClip("hudMode")) back->gotoAndStop(p.frame);
  SetVisible(Child("bombBar"), p.bar);
  SetVisible(Child("speedo"), p.speedo);
  SetVisible(Child("hudDistance"), p.distance);
  SetVisible(Child("hudTime"), p.time);
  SetVisible(Child("hudScore"), p.score);
  SetVisible(Child("hudCrash"), p.crash);
  GameObj* hero = Game::goPlayer;
  // Only mode 0 has the meter, but all modes share its layer. Called on every tick in the others,
  // this clears drawings only where some were made.
  if (mode != 0) ClearDistanceMeter();
  switch (mode) {
    case 0:
    case 4:
      // A distance is xpos / 100 with the fraction cut off: 12345 shows as 123. Without a player
      // the last number stays.
      if (hero) SetText(ChildText("hudDistance.txtDistance"), std::to_string(std::int32_t(hero->xpos / 100)));
      SetText(ChildText("hudScore.textBiscuits"), std::to_string(GameVars::levelCash));
      if (mode == 0) DrawDistanceMeter();
      break;
    case 1:
      SetText(ChildText("hudTime.textTimetrialTime"), Utils::CounterToClockString(GameVars::timetrial_timer));
      SetText(ChildText("hudScore.textBiscuits"), std::to_string(GameVars::levelCash));
      break;
    case 2: SetText(ChildText("hudCrash.textCount"), std::to_string(GameVars::creatureCrash_NumHit)); break;
    case 3:
      SetText(ChildText("hudScore.textBiscuits"), std::to_string(GameVars::caveGameNumCollected));
      break;
  }
}

// The bar under the play: the zones reached so far end to end, a tick at
// each zone's end, the best distance's flag and the hero's face. The bar
// and the flag keep their drawings (and so their kept pictures) while what
// they show stays; the face is moved, not drawn again.
void HudController::DrawDistanceMeter() {
  if (!overlaySpr || !meterFlag || !meterFace) return;
  constexpr double x0 = 200, y0 = 450, w = 300, h = 15;
  // The range takes in one zone more than the highest reached, so the bar has room beyond the last
  // tick. With a range of 3000, a zone end at 1000 falls at 200 + 300 * 1000 / 3000 = 300.
  // Positions past the range are not held inside the bar.
  const double range = Zones::GetTotalDistanceForXZones(GameVars::highestZoneReached + 1);
  auto xOf = [&](double d) { return range > 0 ? x0 + w * d / range : x0; };
  std::vector<double> ticks;
  for (std::int32_t i = 0; i < GameVars::highestZoneReached; i++)
    ticks.push_back(xOf(Zones::GetZoneByIndex(i).x1));
  // The flag is needed beside the comparison: with no zone end to mark, the new list equals the
  // empty old one although no bar has been drawn yet.
  if (!meterBarDrawn || ticks != meterTicks) {
    pf::Graphics& g = overlaySpr->graphics();
    g.clear();
    g.lineStyle(2, 0xFFFFFF);
    g.beginFill(0x000000);
    g.drawRoundRect(x0, y0, w, h, 10);
    g.endFill();
    g.lineStyle(2, 0xFFFFFF);
    for (double x : ticks) {
      g.moveTo(x, y0);
      g.lineTo(x, y0 + h);
    }
    g.lineStyle();
    meterTicks = std::move(ticks);
    meterBarDrawn = true;
  }
  // A piece drawn at its own origin once for its art, then placed at x.
  auto place = [](pf::Sprite& piece, const void*& drawnArt, DisplayObj* art, bool shown, double x) {
    // The bitmap's address tells whether the art changed. A piece that is not to be shown counts
    // as having no bitmap, so its drawing is cleared and it is drawn anew when it returns.
    const void* bitmap = art && shown ? art->GetBitmapData(0).get() : nullptr;
    if (bitmap != drawnArt) {
      piece.graphics().clear();
      if (bitmap) art->RenderAtRotScaled_Graphics(0, piece.graphics(), 0, y0);
      drawnArt = bitmap;
    }
    piece.visible = bitmap != nullptr;
    if (bitmap) piece.setX(x);
  };
  place(*meterFlag, meterFlagArt, GraphicObjects::GetDisplayObjByName("gfx_position"), true,
        xOf(GameVars::bestDistance / 100));
  // The arguments are worked out before the call, so the position needs its own test for a missing
  // player.
  place(*meterFace, meterFaceArt, GraphicObjects::GetDisplayObjByName("vellupface_gfx"),
        Game::goPlayer != nullptr, Game::goPlayer ? xOf(Game::goPlayer->xpos / 100) : 0);
}

void HudController::ClearDistanceMeter() {
  if (overlaySpr && meterBarDrawn) overlaySpr->graphics().clear();
  meterBarDrawn = false;
  meterTicks.clear();
  // Each sprite is paired with the address of its record, so the loop can reset the member itself.
  // A null record makes the next DrawDistanceMeter draw the piece again.
  for (auto [piece, art] : {std::pair{meterFlag.get(), &meterFlagArt}, {meterFace.get(), &meterFaceArt}}) {
    if (piece && *art) piece->graphics().clear();
    *art = nullptr;
    if (piece) piece->visible = false;
  }
}

// ------------------------------------------------------------ keys

void HudController::UpdateKeyPresses() {
  // Pause makes a new clip at each call, so an open menu has to be ruled out first, here and in
  // ButtonPausePressed.
  if (KeyReader::Pressed(KeyReader::KEY_P) && !PauseMenu::IsPaused()) PauseMenu::Pause();
  if (KeyReader::Pressed(KeyReader::KEY_R)) ButtonRestartPressed();
  if (KeyReader::Pressed(KeyReader::KEY_M)) UI::KeypressSFXMuteButton(ChildClip("btn_sfxMute"));
}

void HudController::ButtonPausePressed() {
  if (!PauseMenu::IsPaused()) PauseMenu::Pause();
}

void HudController::ButtonRestartPressed() { Game::RestartLevel(); }

void HudController::helpPressed() {
  if (!hudMC) return;
  UI::InitHelp(hudMC.get());
  // Play is held by the game's own flag here, so PauseMenu::IsPaused does not report it.
  Game::pause = true;
}
