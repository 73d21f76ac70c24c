// The top bar, the yes/no dialog, the paged help overlay, the movie player
// and the two-colour lines.
#include <memory>
#include <string>
#include <vector>

#include "core/AppRoot.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/UI.h"

namespace {

// Weak, so a top bar that went away with its screen reads as absent here instead of being kept
// alive.
std::weak_ptr<pf::DisplayObject> genericMC;

// The dialog and the overlay belong to the clips they were added to.
struct Dialog {
  std::weak_ptr<pf::MovieClip> clip;
  // Emptied whenever the dialog is removed, so an answer is delivered at most once.
  std::function<void(bool)> onAnswer;
} g_dialog;

std::weak_ptr<pf::MovieClip> helpOverlay;

// A null parent, a parent that is no container, a missing child and a child of another type all
// give null, so lookups can be chained without checks between them.
pf::MovieClip* ChildClip(pf::DisplayObject* parent, std::string_view name) {
  auto* c = dynamic_cast<pf::DisplayObjectContainer*>(parent);
  return c ? dynamic_cast<pf::MovieClip*>(c->getChildByName(name)) : nullptr;
}

// Takes the clip off its parent; it lives on until the next frame, as the
// handler that closed it may still be running.
void TakeOff(std::weak_ptr<pf::MovieClip>& weak) {
  // The lock holds an owning reference across removeChild, which may drop the parent's last one.
  // The weak pointer is cleared first, so the panel already counts as closed while it is being
  // removed.
  std::shared_ptr<pf::MovieClip> clip = weak.lock();
  weak.reset();
  if (!clip) return;
  if (clip->parent()) clip->parent()->removeChild(clip.get());
  UI::Retire(std::move(clip));
}

}  // namespace

// ---------------------------------------------------------------- top bar

void UI::AddGeneric(pf::DisplayObjectContainer* screenClip, bool hideHome) {
  // Without a child named "generic" the stored pointer is cleared, and UpdateGeneric then has
  // nothing to write to.
  if (!screenClip) return;
  pf::DisplayObject* generic = screenClip->getChildByName("generic");
  genericMC = generic ? generic->weak_from_this() : std::weak_ptr<pf::DisplayObject>();
  AddAnimatedSFXMuteButton(ChildClip(generic, "btn_Sound"));
  pf::MovieClip* home = ChildClip(generic, "btn_Home");
  AddAnimatedMCButton(home, Generic_HomeClicked);
  if (hideHome && home) home->visible = false;
  UpdateGeneric();
}

// Writes the current cash into the bar. Nothing here watches GameVars::cash, so call this after
// changing it while a bar is showing.
void UI::UpdateGeneric() {
  auto generic = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(genericMC.lock());
  if (!generic) return;
  if (auto* cash = dynamic_cast<pf::TextField*>(generic->getChildByName("textPlayerCash")))
    cash->setText(std::to_string(GameVars::cash));
}

void UI::RemoveGeneric() { genericMC.reset(); }

void UI::Generic_HomeClicked(pf::MouseEvent&) { StartTransition("title"); }

void UI::Generic_OptionsClicked(pf::MouseEvent&) { Utils::print("options clicked"); }

// The pointer is borrowed: the lock ends with the return, so the clip lives only as long as its
// display tree holds it. Fetch it anew instead of storing it.
pf::DisplayObjectContainer* UI::GenericMC() {
  return dynamic_cast<pf::DisplayObjectContainer*>(genericMC.lock().get());
}

// ---------------------------------------------------------------- dialog

void UI::AddAreYouSureDialog(pf::DisplayObjectContainer* parent, const std::string& question,
                             std::function<void(bool)> onAnswer) {
  if (!parent) return;
  // One dialog at a time: an older one is closed without its callback being told anything. This
  // also happens when the new clip then cannot be created.
  RemoveAreYouSureDialog();
  std::shared_ptr<pf::MovieClip> clip = pf::Library::Create("Dialog_AreYouSure");
  if (!clip) return;
  parent->addChild(clip);
  g_dialog.clip = clip;
  g_dialog.onAnswer = std::move(onAnswer);
  if (auto* text = dynamic_cast<pf::TextField*>(clip->getChildByName("textQuestion")))
    text->setText(question);
  AddAnimatedMCButton(ChildClip(clip.get(), "btn_yes"), AddAreYouSureDialog_Yes);
  AddAnimatedMCButton(ChildClip(clip.get(), "btn_no"), AddAreYouSureDialog_No);
}

namespace {
// The callback is moved out first because removing the dialog clears it. It runs last, so it may
// open another dialog without that one being taken down by this removal.
void Answer(bool yes) {
  auto onAnswer = std::move(g_dialog.onAnswer);
  UI::RemoveAreYouSureDialog();
  if (onAnswer) onAnswer(yes);
}
}  // namespace

void UI::AddAreYouSureDialog_Yes(pf::MouseEvent&) { Answer(true); }

void UI::AddAreYouSureDialog_No(pf::MouseEvent&) { Answer(false); }

// Closes without answering. Calling it with no dialog open is harmless, since TakeOff returns on
// an empty pointer.
void UI::RemoveAreYouSureDialog() {
  TakeOff(g_dialog.clip);
  g_dialog.onAnswer = nullptr;
}

pf::MovieClip* UI::DialogMC() { return g_dialog.clip.lock().get(); }

// ---------------------------------------------------------------- help overlay

void UI::InitHelp(pf::DisplayObjectContainer* parent) {
  if (!parent) return;
  // A second call replaces the open overlay instead of stacking another on top of it.
  TakeOff(helpOverlay);
  std::shared_ptr<pf::MovieClip> help = pf::Library::Create("Screen_Help");
  if (!help) return;
  helpOverlay = help;
  if (pf::DisplayObject* generic = help->getChildByName("generic")) generic->visible = false;
  parent->addChild(help);
  // The page is limited to 0 through numHelpPages - 1, so a click on the first page asks for -1
  // and stays at 0. The count is read at click time, which is why it can be set further down.
  AddAnimatedMCButton(ChildClip(help.get(), "buttonPrev"), [](pf::MouseEvent&) {
    helpPage = int(Utils::LimitNumber(0, numHelpPages - 1, helpPage - 1));
    ShowHelpPage();
  });
  AddAnimatedMCButton(ChildClip(help.get(), "buttonNext"), [](pf::MouseEvent&) {
    helpPage = int(Utils::LimitNumber(0, numHelpPages - 1, helpPage + 1));
    ShowHelpPage();
  });
  // Closing the overlay also lets the game run again. InitHelp does not set the pause itself, so
  // that is up to whoever opens it.
  AddAnimatedMCButton(ChildClip(help.get(), "buttonOK"), [](pf::MouseEvent&) {
    TakeOff(helpOverlay);
    Game::pause = false;
  });
  // Each frame of the clip's timeline is one help page. The count has to be known before
  // ShowHelpPage decides whether there is a next page.
  numHelpPages = help->totalFrames();
  helpPage = 0;
  ShowHelpPage();
}

// Pages count from 0 and frames from 1, so page 2 shows frame 3. Previous is hidden on the first
// page and Next on the last; with a single page both are hidden.
void UI::ShowHelpPage() {
  std::shared_ptr<pf::MovieClip> help = helpOverlay.lock();
  if (!help) return;
  help->gotoAndStop(helpPage + 1);
  if (pf::DisplayObject* prev = help->getChildByName("buttonPrev")) prev->visible = helpPage != 0;
  if (pf::DisplayObject* next = help->getChildByName("buttonNext"))
    next->visible = helpPage != numHelpPages - 1;
}

pf::MovieClip* UI::HelpMC() { return helpOverlay.lock().get(); }

// ---------------------------------------------------------------- movie player

namespace {

// The one movie being played. Unlike the dialog and the overlay it is owned here, so it stays
// alive even when there is no root to add it to.
struct Movie {
  std::shared_ptr<pf::MovieClip> clip;
  std::function<void()> onDone;
  pf::ListenerId frameId = 0, clickId = 0;
} g_movie;

}  // namespace

void UI::PlayMovie(const std::string& className, std::function<void()> onDone, bool clickToSkip, bool loop) {
  // Tested before the clip is created, so a skipped movie is never built. The callback then runs
  // before PlayMovie returns, and callers must be ready for that.
  if (debugSkipMovies) {
    if (onDone) onDone();
    return;
  }
  PlayMovie(pf::Library::Create(className), std::move(onDone), clickToSkip, loop);
}

void UI::PlayMovie(std::shared_ptr<pf::MovieClip> movie, std::function<void()> onDone, bool clickToSkip,
                   bool loop) {
  // A clip that could not be made counts as a finished movie, so the flow waiting on onDone still
  // goes on.
  if (debugSkipMovies || !movie) {
    if (onDone) onDone();
    return;
  }
  // Ends a movie still playing, which also runs its onDone, before its fields are overwritten.
  StopMovie();
  g_movie.clip = movie;
  g_movie.onDone = std::move(onDone);
  pf::MovieClip* mc = movie.get();
  // The handler captures a plain pointer because a shared one, stored in the clip's own listener,
  // would keep the clip alive through itself. A looping movie never ends here; it needs a click,
  // when allowed, or a call to StopMovie.
  g_movie.frameId = movie->addEventListener(pf::EventType::ENTER_FRAME, [mc, loop](pf::Event&) {
    if (!loop && mc->currentFrame() >= mc->totalFrames()) StopMovie();
  });
  if (clickToSkip)
    g_movie.clickId = movie->addEventListener(pf::EventType::CLICK, [](pf::Event&) { StopMovie(); });
  if (AppRoot::theRoot) AppRoot::theRoot->addChild(movie);
  movie->gotoAndPlay(1);
}

// Ends the movie for all causes: last frame, click, replacement or a direct call. The clip is
// moved out first, so a repeated call finds none and returns, and onDone runs once at most.
void UI::StopMovie() {
  std::shared_ptr<pf::MovieClip> clip = std::move(g_movie.clip);
  auto onDone = std::move(g_movie.onDone);
  if (!clip) return;
  clip->stop();
  clip->removeEventListener(g_movie.frameId);
  clip->removeEventListener(g_movie.clickId);
  // Cleared after the listener ids have been used and before onDone runs, so the callback can
  // start the next movie in an empty slot.
  g_movie = Movie{};
  if (clip->parent()) clip->parent()->removeChild(clip.get());
  // Its own handler may be the one closing it.
  Retire(std::move(clip));
  if (onDone) onDone();
}

pf::MovieClip* UI::MovieMC() { return g_movie.clip.get(); }

// ---------------------------------------------------------------- two-colour lines

namespace {

// A half-open range [begin, end) of characters in colorLinesText, with colour 0 or 1 choosing the
// shade.
struct ColorSpan {
  int begin, end, colour;
};
std::vector<ColorSpan> g_colorSpans;
int g_nextColour = 0;

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. An "é" is
// the two bytes C3 A9 and counts as one, so accented text does not shift the colour ranges after
// it.
int CharCount(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) n++;
  return n;
}

}  // namespace

// Text, spans and next colour are reset together, since the spans index into the text. Without
// this call AddLine goes on from the former block.
void UI::StartColorLines() {
  colorLinesText.clear();
  g_colorSpans.clear();
  g_nextColour = 0;
}

// The colour flips on each call, whether or not a newline is added, and the newline stays outside
// the span. After a reset, "ab" with a newline gives span 0 to 2 in colour 0, and "cd" then gives
// 3 to 5 in colour 1.
void UI::AddLine(const std::string& text, bool newline) {
  const int begin = CharCount(colorLinesText);
  colorLinesText += text;
  g_colorSpans.push_back({begin, CharCount(colorLinesText), g_nextColour});
  if (newline) colorLinesText += "\n";
  g_nextColour = 1 - g_nextColour;
}

// The text is set first because the spans refer to positions in it. The stored lines are left as
// they are, so several fields can be given the same block.
void UI::SetColorLines(pf::TextField* field) {
  if (!field) return;
  field->setText(colorLinesText);
  for (const ColorSpan& span : g_colorSpans)
    field->setTextColor(span.colour == 0 ? 0xC0C0C0 : 0xE0E0E0, span.begin, span.end);
}
