#pragma once
// The other-games panel: four (or so) of the maker's other games at random,
// each opening its page on a game portal with the referral query.
#include <memory>
#include <string>
#include <vector>

namespace pf {
class MovieClip;
}  // namespace pf

struct OtherGames {
  struct Row {
    std::string button;   // "game1".."game29": the button child in the picture panels
    std::string name;     // the key into the link table
    std::string display;  // the title in the text panel
    bool select = true;
  };
  static constexpr int kRows = 29;

  // The panel clip of the variant (0 and 1 pictures, 2 text, always four
  // games) with `count` games, clamped to 0..29; null where the edition
  // allows no other-games ads or the clip is missing.
  static std::shared_ptr<pf::MovieClip> GetOtherGamesMC(int count = 4, int variant = 0);
  // 500 swaps of two positions drawn independently.
  static void ShuffleIntList(std::vector<int>& list);
  // The page of a link name with the referral query; "" for an unknown one.
  static std::string LinkFor(const std::string& name);
  static void OpenGame(const std::string& name);

  static const std::vector<Row>& LastTable();
  // The game table, afresh.
  static std::vector<Row> BuildTable();
};
