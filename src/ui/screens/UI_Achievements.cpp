/*
 * Shows the achievements as a grid in a fixed shuffled order, with a details box and a paged
 * statistics panel. InitScreen creates the clip, wires the buttons, fills the first statistics
 * page and then builds the grid. The grid's handlers pass an achievement to ShowDetails, while the
 * panel's buttons turn its pages or slide it in and out. Button handlers hold a pointer to the
 * screen object, and ExitScreen removes the buttons when the visit ends.
 */
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/Utils.h"
#include "game/Stats.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "ui/Achievements.h"
#include "ui/SponsorButtons.h"
#include "ui/screens/Screens.h"

namespace {

constexpr int kSide = 8, kCells = kSide * kSide;
constexpr int kStatsPerPage = 9;
// The area divides into cells of 61.25 by 33.75, and the shift moves each cell right and down by
// 30.
constexpr double kGridX = 100, kGridY = 100, kGridW = 490, kGridH = 270, kGridShift = 30;

// Gives null for a null container, a path that leads nowhere or a child that is no MovieClip, so
// optional parts of the art can be looked up directly.
pf::MovieClip* ClipAt(pf::DisplayObjectContainer* c, std::string_view path) {
  return c ? dynamic_cast<pf::MovieClip*>(c->getChildByPath(path)) : nullptr;
}

void SetField(pf::DisplayObjectContainer* c, std::string_view path, const std::string& text) {
  if (auto* f = c ? dynamic_cast<pf::TextField*>(c->getChildByPath(path)) : nullptr) f->setText(text);
}

// Every achievement in its cell of the 8 x 8 grid, its details under the
// pointer, and the statistics panel in pages of nine.
class UI_Achievements : public UIScreenInstance {
 public:
  void InitScreen() override;
  void ExitScreen() override;

 private:
  void BuildGrid();
  void ShowDetails(const Achievement& a, int cell);
  void FillStatsPage();
  void NextStatsPage();
  void ToggleStats();

  std::shared_ptr<pf::MovieClip> mc_;
  int statsPage = 0;
};

// Opens the button set before adding to it. If the clip cannot be created the visit stops here
// with a null clip, so the methods called further down can rely on mc_.
void UI_Achievements::InitScreen() {
  UI::StartAddButtons();
  mc_ = pf::Library::Create("Screen_Achievements");
  clip = mc_;
  if (!mc_) return;
  mc_->gotoAndPlay(1);
  UI::AddGeneric(mc_.get());

  statsPage = 0;
  UI::AddAnimatedMCButton(ClipAt(mc_.get(), "stats.inner.buttonNextPage"),
                          [this](pf::MouseEvent&) { NextStatsPage(); });
  UI::AddAnimatedMCButton(ClipAt(mc_.get(), "stats.inner.btn_Stats"),
                          [this](pf::MouseEvent&) { ToggleStats(); });
  UI::AddAnimatedMCButton(ClipAt(mc_.get(), "btn_MainMenu"), [](pf::MouseEvent&) {
    // A copy: the switch sets the return name anew. With no screen to go
    // back to (opened on its own), the title.
    const std::string back = UI::returnScreenName.empty() ? "title" : UI::returnScreenName;
    UI::StartTransition(back);
  });
  SponsorButtons::MoreGames(ClipAt(mc_.get(), "btn_MoreGame"), "achievements");

  // Frame 1 is the closed state that ToggleStats tests for, so the panel has to rest there at the
  // start.
  if (pf::MovieClip* stats = ClipAt(mc_.get(), "stats")) stats->gotoAndStop(1);
  FillStatsPage();
  BuildGrid();

  // Clears the details box until an achievement is picked, so no placeholder text or tick from the
  // art shows.
  SetField(mc_.get(), "achievement.txt_AchNum", "");
  SetField(mc_.get(), "achievement.txt_AchName", "");
  SetField(mc_.get(), "achievement.txt_AchDesc", "");
  if (pf::DisplayObject* tick = mc_->getChildByPath("achievement.tick")) tick->visible = false;
}

// The handlers capture this, so the buttons must be gone before the screen object is destroyed.
void UI_Achievements::ExitScreen() {
  if (mc_) mc_->stop();
  UI::RemoveAllButtons();
  UI::RemoveGeneric();
}

// Starts from 0 to 63 in order and only swaps entries, so each index still appears exactly once.
// The constant seed is set on each call so that the shuffle comes out the same on every visit;
// changing the seed or the number of swaps moves achievements to other cells.
std::array<int, kCells> CellOrder() {
  std::array<int, kCells> order{};
  std::iota(order.begin(), order.end(), 0);
  Utils::RandSetSeed(std::int32_t(-720036571));
  for (int i = 0; i < 500; i++) {
    const int a = int(SeededRandom::GetNumber() * kCells);
    const int b = int(SeededRandom::GetNumber() * kCells);
    std::swap(order[std::size_t(a)], order[std::size_t(b)]);
  }
  return order;
}

// Two numbers are in play: k is the position on screen, and order[k] is the achievement shown
// there. The number in the details box follows k, not the achievement's index.
void UI_Achievements::BuildGrid() {
  auto* holder = dynamic_cast<pf::DisplayObjectContainer*>(mc_->getChildByName("holder"));
  const std::array<int, kCells> order = CellOrder();
  const double w = kGridW / kSide, h = kGridH / kSide;
  std::vector<pf::MovieClip*> cells;
  int complete = 0;
  for (int k = 0; k < kCells; k++) {
    std::shared_ptr<pf::MovieClip> cell = pf::Library::Create("Button_Achieve_Num");
    if (!cell) continue;
    // The remainder gives the column and the quotient the row. Cell 10 is column 2, row 1, so it
    // lands at x = 100 + 122.5 + 30 = 252.5 and y = 100 + 33.75 + 30 = 163.75.
    cell->setX(kGridX + w * (k % kSide) + kGridShift);
    cell->setY(kGridY + h * (k / kSide) + kGridShift);
    cell->setWidth(w);
    cell->setHeight(h);
    if (holder) holder->addChild(cell);
    cells.push_back(cell.get());
    Achievement* a = Achievements::GetAchievementByIndex(order[std::size_t(k)]);
    // A position without an achievement keeps its cell but gets no name and no handler, and it
    // does not count as complete.
    if (!a) continue;
    SetField(cell.get(), "buttonName", a->name);
    // The cell's number, row by row.
    const int mixedIndex = k;
    UI::AddAnimatedMCButton(cell.get(), nullptr, a->name,
                            [this, a, mixedIndex](pf::MouseEvent&) { ShowDetails(*a, mixedIndex); });
    // Completed achievements are faded, so the ones still to do stand out.
    cell->alpha = a->complete ? 0.2 : 1;
    if (a->complete) complete++;
  }
  pf::MovieClip* award = ClipAt(mc_.get(), "awardimg");
  if (award) award->gotoAndStop(1);
  // The award plays only when all 64 cells were made and all their achievements are complete; one
  // missing cell or achievement keeps the count short. The cells are hidden so the award is seen
  // alone.
  if (complete == kCells) {
    for (pf::MovieClip* cell : cells) cell->visible = false;
    if (award) award->gotoAndPlay(1);
  }
}

// The cell is counted from 0 and shown from 1. The tick is set both ways, since the box may still
// show an earlier achievement.
void UI_Achievements::ShowDetails(const Achievement& a, int cell) {
  SetField(mc_.get(), "achievement.txt_AchNum", std::to_string(cell + 1));
  SetField(mc_.get(), "achievement.txt_AchName", a.name);
  SetField(mc_.get(), "achievement.txt_AchDesc", a.description);
  if (pf::DisplayObject* tick = mc_->getChildByPath("achievement.tick")) tick->visible = a.complete;
}

// Names and values go into two fields, one line per entry in each, so they must be built in the
// same loop to stay level. With 20 statistics, page 2 covers entries 18 and 19 and stops at the
// count.
void UI_Achievements::FillStatsPage() {
  std::string names, values;
  for (int i = statsPage * kStatsPerPage; i < (statsPage + 1) * kStatsPerPage && i < Stats::GetCount(); i++) {
    names += Stats::statList[std::size_t(i)].name + "\n";
    values += Stats::GetValueString(i) + "\n";
  }
  SetField(mc_.get(), "stats.inner.txt_Name", names);
  SetField(mc_.get(), "stats.inner.txt_Value", values);
}

void UI_Achievements::NextStatsPage() {
  statsPage++;
  if (statsPage * kStatsPerPage > Stats::GetCount()) statsPage = 0;
  FillStatsPage();
}

// Any frame other than 1 counts as open, so a press while the panel is still sliding in sends it
// out. The page number is left alone.
void UI_Achievements::ToggleStats() {
  pf::MovieClip* stats = ClipAt(mc_.get(), "stats");
  if (!stats) return;
  stats->gotoAndPlay(stats->currentFrame() == 1 ? "in" : "out");
}

}  // namespace

std::unique_ptr<UIScreenInstance> MakeAchievements() { return std::make_unique<UI_Achievements>(); }
