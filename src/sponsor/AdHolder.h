#pragma once
// The level-end ad slot's rotation and the pre-game ads: a fixed list chosen
// by the hosting domain, which the publisher's remote ad list replaces where
// the edition and the domain allow it. A remote ad's creative is data only:
// a PNG image drawn at 300 x 250, fetched once per address; nothing loaded
// is ever run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geom.h"

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
}  // namespace pf

struct AdItem {
  AdItem(std::string name, std::string type, std::string url, std::string swfurl);

  std::string name;
  std::string type;  // othergames, othergamestext, intersitial, prequel, corbelin, custom, blank
  std::string url;   // empty: not clickable
  std::string original_url;
  std::string swfurl;  // the creative's address; empty for built-in ads
  bool active = true;
  bool urlLoaded = false;
  bool fullScreen = false;
  // The creative once loaded; entries of the same address share its image.
  std::shared_ptr<pf::Sprite> loader;
  std::shared_ptr<pf::DisplayObject> customAd;  // read by nothing

  bool CompareSwfUrlWith(const AdItem& other) const { return swfurl == other.swfurl; }
};

struct AdHolder {
  static constexpr int kCreativeWidth = 300, kCreativeHeight = 250;
  static constexpr std::size_t kMaxCreativeBytes = 1024 * 1024;
  static constexpr int kMaxCreativeSide = 1024;
  static constexpr std::size_t kMaxListEntries = 64;

  // The remote list's address (tests point it at a local server).
  static inline std::string adUrl;
  // The domains the list and its images may come from, every redirect
  // included; empty: the settings' (tests add their local server).
  static inline std::vector<std::string> adHosts;

  static void InitOnce(std::function<void()> onDone);
  // Back to before InitOnce, any request dropped (tests).
  static void Reset();

  static void AddAd(pf::DisplayObjectContainer* parent);
  static void RemoveAd(pf::DisplayObjectContainer* parent);
  static std::shared_ptr<pf::DisplayObject> GetAd();
  static void AdClicked();

  static bool IsLoadedPreAdAvailable();
  static const AdItem* GetPreAdItem();
  // The first pre-game ad's clip, fitted to the screen when it is
  // full-screen; an empty clip when it has not loaded.
  static std::shared_ptr<pf::Sprite> GetPreAdCustomMC(const pf::DisplayObject* adBox);
  static void PreAdClicked();

  static bool LoadCustomAdXML();
  // Rebuilds the lists from a remote list's text; false when it is not XML.
  static bool RebuildFromXml(const std::string& text);
  static const AdItem* GetAdItemByName(const std::string& name);

  // The rectangle around every pixel of the object that is not transparent
  // black, drawn from its bounds' corner into a bitmap of its size; empty
  // for an object without any (AdHolderTools.cpp).
  static pf::Rectangle getVisibleBounds(pf::DisplayObject& object);
  // The list's own random integer, a to b inclusive, and typed attribute
  // readers, alike those of XmlHelper but that numbers know no constants.
  static std::int32_t RandBetweenInt(std::int32_t a, std::int32_t b);
  static std::string XML_GetAttrString(pugi::xml_attribute attr, std::string_view def = "");
  static double XML_GetAttrNumber(pugi::xml_attribute attr, double def = 0);
  static std::int32_t XML_GetAttrInt(pugi::xml_attribute attr, std::int32_t def = 0);
  static bool XML_GetAttrBoolean(pugi::xml_attribute attr, bool def = false);

  // One of the spot ids: one id, it; two, the first when draw (0..1000) is
  // below 500; otherwise none.
  template <std::size_t N>
  static std::string PickSpotId(const std::array<std::string_view, N>& ids, int draw);

  static const std::vector<AdItem>& Items() { return items; }
  static const std::vector<AdItem>& PreadItems() { return pread_items; }
  static int AdIndex() { return adIndex; }
  static pf::DisplayObject* CurrentAd() { return currentAd.get(); }

 private:
  static void DoCompletedCallback();
  static void UseFixedList();
  static void LoadNextCustomAd();
  static std::shared_ptr<pf::Sprite> CreativeFrom(const std::string& bytes);
  // A new clip showing the same image as a loaded creative.
  static std::shared_ptr<pf::Sprite> CreativeCopy(const std::shared_ptr<pf::Sprite>& creative);

  static inline std::vector<AdItem> items, pread_items;
  static inline int adIndex = -1;
  static inline std::shared_ptr<pf::DisplayObject> currentAd;
  static inline std::vector<AdItem*> loadList;  // into items and pread_items, fixed while loading
  static inline std::size_t loadIndex = 0;
  static inline std::function<void()> initOnceCompleteCallback;
  static inline std::uint64_t request = 0;
  static inline std::uint64_t urlXMLLoader = 0;                   // the remote list's request
  static inline std::shared_ptr<pf::DisplayObject> currentPreAd;  // read by nothing
};

template <std::size_t N>
std::string AdHolder::PickSpotId(const std::array<std::string_view, N>& ids, int draw) {
  if constexpr (N == 1) return std::string(ids[0]);
  if constexpr (N == 2) return std::string(draw < 500 ? ids[0] : ids[1]);
  return "";
}
