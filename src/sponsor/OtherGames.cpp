/*
 * Builds a panel of randomly chosen games and opens a game's page when its entry is clicked.
 * GetOtherGamesMC rebuilds the shared table, shuffles the row indices, keeps the first few and
 * hands them to the picture or the text builder. Clicks end in OpenGame, which opens only names
 * that LinkFor finds in the compiled-in lists. Picture buttons look their game up in the shared
 * table at click time, while text entries carry their own copy of the name.
 */
#include "sponsor/OtherGames.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/Utils.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/UrlOpener.h"
#include "sponsor/LicDef.h"
#include "sponsor/LicSettings.h"
#include "ui/UI.h"

namespace {
// The portal's game pages: host, the maker's account on it.
constexpr std::string_view kPortalGames = "https://games.portal.example/games/quillbeam/";

struct Game {
  std::string_view name, display;
};
// Order matters: BuildTable names the button by position, so "pebble-drop" belongs to "game1" and
// "comet-catch" to "game29". Inserting or moving a row shifts every later game onto another
// picture button. Keep the number of rows equal to kRows, as a shorter list would still compile
// and leave blank games at the end.
constexpr std::array<Game, OtherGames::kRows> kGames = {{
    {"pebble-drop", "Pebble Drop"},
    {"moth-lanterns", "Moth Lanterns"},
    {"gravy-train", "Gravy Train"},
    {"kite-quarrel", "Kite Quarrel"},
    {"snail-derby", "Snail Derby"},
    {"turnip-tower", "Turnip Tower"},
    {"cloud-herder", "Cloud Herder"},
    {"bucket-brigade", "Bucket Brigade"},
    {"owl-post", "Owl Post"},
    {"marble-mountain", "Marble Mountain"},
    {"pickle-pirates", "Pickle Pirates"},
    {"sock-monster", "Sock Monster"},
    {"tin-rocket", "Tin Rocket"},
    {"puddle-jumper", "Puddle Jumper"},
    {"bramble-maze", "Bramble Maze"},
    {"yeti-yoga", "Yeti Yoga"},
    {"crumb-catcher", "Crumb Catcher"},
    {"duck-parade", "Duck Parade"},
    {"lantern-fish", "Lantern Fish"},
    {"mole-mayhem", "Mole Mayhem"},
    {"pancake-flip", "Pancake Flip"},
    {"rusty-robot", "Rusty Robot"},
    {"seed-sprinter", "Seed Sprinter"},
    {"thimble-knight", "Thimble Knight"},
    {"walrus-waltz", "Walrus Waltz"},
    {"zephyr-zoom", "Zephyr Zoom"},
    {"acorn-assault", "Acorn Assault"},
    {"barn-storm", "Barn Storm"},
    {"comet-catch", "Comet Catch"},
}};
// Link names with a page but no row.
constexpr std::array<std::string_view, 9> kMoreLinks = {
    "glimmerhop",    "tumbleroot",     "tumbleroot-levels", "pebble-drop-2", "owl-post-2",
    "snail-derby-2", "cloud-herder-2", "turnip-tower-2",    "kite-quarrel-2"};

// The last table built: what a picture button's click is matched against.
std::vector<OtherGames::Row> otherGamesList;

// Each picture button belongs to one fixed game, so choosing games means moving buttons into the
// first places of the layout. With shown = {6, 0}, "game7" goes to the place of "game1", and
// "game1" goes to the place of "game2".
void BuildPicturePanel(pf::MovieClip& panel, const std::vector<int>& shown) {
  // All places are read before any button moves; otherwise a button moved early would pass on its
  // new position as a place. A missing button still adds an entry, 0,0, to keep the indices in
  // step with the table.
  std::vector<std::pair<double, double>> spots;
  for (const OtherGames::Row& row : otherGamesList) {
    pf::DisplayObject* button = panel.getChildByName(row.button);
    spots.emplace_back(button ? button->x() : 0, button ? button->y() : 0);
    if (button) button->visible = false;
  }
  for (std::size_t i = 0; i < shown.size(); i++) {
    const OtherGames::Row& row = otherGamesList[static_cast<std::size_t>(shown[i])];
    auto* button = dynamic_cast<pf::MovieClip*>(panel.getChildByName(row.button));
    // A chosen game without a button is skipped, and its place stays empty.
    if (!button) continue;
    button->visible = true;
    button->setX(spots[i].first);
    button->setY(spots[i].second);
    pf::DisplayObject* caption = button->getChildByName("nameHolder");
    if (caption) caption->visible = false;
    // Copied for the handler, because row refers into otherGamesList, which the next
    // GetOtherGamesMC call replaces.
    std::string buttonName = row.button;
    UI::AddMCButton(
        button,
        [buttonName](pf::MouseEvent&) {
          for (const OtherGames::Row& r : otherGamesList)
            if (r.button == buttonName) OtherGames::OpenGame(r.name);
        },
        {},
        [caption](pf::MouseEvent&) {
          if (caption) caption->visible = true;
        },
        [caption](pf::MouseEvent&) {
          if (caption) caption->visible = false;
        });
  }
}

// Here the "gameN" children are places, not fixed games. With shown = {8, 2}, "game1" reads "Owl
// Post" and "game2" reads "Gravy Train".
void BuildTextPanel(pf::MovieClip& panel, const std::vector<int>& shown) {
  for (std::size_t i = 0; i < shown.size(); i++) {
    const OtherGames::Row& row = otherGamesList[static_cast<std::size_t>(shown[i])];
    auto* entry = dynamic_cast<pf::Sprite*>(panel.getChildByName("game" + std::to_string(i + 1)));
    if (!entry) continue;
    if (auto* text = dynamic_cast<pf::TextField*>(entry->getChildByName("nameText")))
      text->setText(row.display);
    entry->buttonMode = true;
    // Makes the entry itself the target of the click, not the text inside it.
    entry->mouseChildren = false;
    std::string name = row.name;
    entry->addEventListener(pf::EventType::CLICK, [name](pf::Event&) { OtherGames::OpenGame(name); });
  }
}
}  // namespace

// Buttons are numbered from 1 while table indices start at 0. Every row starts selected, and
// GetOtherGamesMC leaves out rows whose select is false.
std::vector<OtherGames::Row> OtherGames::BuildTable() {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < kGames.size(); i++)
    rows.push_back(
        {"game" + std::to_string(i + 1), std::string(kGames[i].name), std::string(kGames[i].display), true});
  return rows;
}

// Empty until GetOtherGamesMC first gets past its checks. The reference is to the live table, so
// its rows change with the next rebuild.
const std::vector<OtherGames::Row>& OtherGames::LastTable() { return otherGamesList; }

// Names must match exactly, in either list. The empty result for an unknown name is what stops
// OpenGame from opening anything.
std::string OtherGames::LinkFor(const std::string& name) {
  bool known = std::any_of(kGames.begin(), kGames.end(), [&](const Game& g) { return g.name == name; }) ||
               std::find(kMoreLinks.begin(), kMoreLinks.end(), name) != kMoreLinks.end();
  if (!known) return "";
  return pf::WithQuery(std::string(kPortalGames) + name, LicSettings::referralString);
}

void OtherGames::OpenGame(const std::string& name) {
  std::string link = LinkFor(name);
  if (!link.empty()) pf::OpenUrl(link);
}

void OtherGames::ShuffleIntList(std::vector<int>& list) {
  const int n = static_cast<int>(list.size());
  // Fewer than two entries cannot change order, and an empty list would ask for a random index
  // between 0 and -1.
  if (n < 2) return;
  for (int k = 0; k < 500; k++) {
    // Both draws may give the same index, which makes that swap a no-op. Swapping never loses or
    // repeats an entry, so the games picked later are distinct.
    int i = Utils::RandBetweenInt(0, n - 1);
    int j = Utils::RandBetweenInt(0, n - 1);
    std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
  }
}

std::shared_ptr<pf::MovieClip> OtherGames::GetOtherGamesMC(int count, int variant) {
  static constexpr std::array<std::string_view, 3> kClips = {"otherGamesMC", "otherGamesMC_TitleScreen",
                                                             "otherGamesTextMC"};
  if (variant < 0 || variant > 2) return nullptr;
  std::shared_ptr<pf::MovieClip> panel = pf::Library::Create(kClips[static_cast<std::size_t>(variant)]);
  // Leaves before the table is rebuilt, so a refused call keeps the table that earlier panels
  // match their clicks against.
  if (!panel || !LicDef::AreOtherGamesAdsAllowed()) return nullptr;
  otherGamesList = BuildTable();
  std::vector<int> candidates;
  for (std::size_t i = 0; i < otherGamesList.size(); i++)
    if (otherGamesList[i].select) candidates.push_back(static_cast<int>(i));
  ShuffleIntList(candidates);
  // The text panel ignores count. For pictures, 40 becomes 29 and -1 becomes 0 with every row
  // selected. The fixed 4 relies on at least four selected rows: with fewer, the resize below
  // would pad the list with index 0 and repeat the first game.
  int n = variant == 2 ? 4 : std::clamp(count, 0, static_cast<int>(candidates.size()));
  candidates.resize(static_cast<std::size_t>(n));
  if (variant == 2)
    BuildTextPanel(*panel, candidates);
  else
    BuildPicturePanel(*panel, candidates);
  return panel;
}
