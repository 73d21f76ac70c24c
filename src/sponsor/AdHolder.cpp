/*
 * Builds the ad slot's rotation and the pre-game list, then hands out one clip at a time with its
 * click link. InitOnce starts from built-in entries and, where remote loading is allowed, requests
 * an XML list; RebuildFromXml replaces the entries and LoadNextCustomAd fetches their images one
 * after another. Success or failure, loading ends in DoCompletedCallback. The state is static, so
 * there is one rotation per program: AddAd advances adIndex, AdClicked finds the link through it,
 * and RemoveAd must detach the clip before the next AddAd.
 */
#include "sponsor/AdHolder.h"

#include <pugixml.hpp>

#include "core/Utils.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Http.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Png.h"
#include "platform/Trace.h"
#include "platform/UrlOpener.h"
#include "sponsor/LicDef.h"
#include "sponsor/LicSettings.h"
#include "sponsor/LicSku.h"
#include "sponsor/OtherGames.h"

namespace S = LicSettings;

namespace {
// The content-spot network's loader: not reachable from this program, so it
// stays an empty clip holding its spot id.
struct ContentSpotAd : pf::Sprite {
  explicit ContentSpotAd(std::string id) : spotId(std::move(id)) {}
  std::string spotId;
};

// The click listener of the ad on show, 0 when it has none. A single id is enough because RemoveAd
// clears it before another ad is added.
pf::ListenerId g_clickListener = 0;
const AdItem* g_shownItem = nullptr;

// An address the ads may use: http or https, at most 2 KiB; else "".
std::string WebAddress(const std::string& url) { return pf::http::ParseWebUrl(url).ok ? url : std::string(); }

// Checks both an image address read from the list and, through AdRequest, the requests themselves.
// With adHosts empty it refuses every host, so InitOnce fills that list before anything is
// requested.
bool IsAdHost(const pf::http::Url& url) {
  for (const std::string& domain : AdHolder::adHosts)
    if (pf::http::HostWithin(url.host, domain)) return true;
  return false;
}

// Requests of the ad list and its images: at the ad hosts only.
pf::http::Options AdRequest() {
  pf::http::Options options;
  options.allowed = IsAdHost;
  return options;
}

void MakeClickable(pf::DisplayObject* clip, std::function<void()> onClick) {
  auto* sprite = dynamic_cast<pf::Sprite*>(clip);
  if (!sprite) return;
  sprite->buttonMode = true;
  sprite->useHandCursor = true;
  sprite->mouseEnabled = true;
  g_clickListener = sprite->addEventListener(pf::EventType::CLICK, [onClick](pf::Event&) { onClick(); });
}
}  // namespace

// The parameter url is copied into url first and moved into original_url afterwards. This depends
// on url being declared before original_url in the struct; swapping the two fields would copy from
// a moved-from string.
AdItem::AdItem(std::string name, std::string type, std::string url, std::string swfurl)
    : name(std::move(name)),
      type(std::move(type)),
      url(url),
      original_url(std::move(url)),
      swfurl(std::move(swfurl)) {}

// Cancels the pending request first, so that its reply cannot write into the lists cleared below.
// A waiting completion is dropped without being run. adUrl and adHosts keep their values, which
// lets a caller set them before InitOnce.
void AdHolder::Reset() {
  if (request) pf::http::Cancel(request);
  request = urlXMLLoader = 0;
  items.clear();
  pread_items.clear();
  loadList.clear();
  loadIndex = 0;
  adIndex = -1;
  currentAd.reset();
  currentPreAd.reset();
  g_shownItem = nullptr;
  g_clickListener = 0;
  initOnceCompleteCallback = nullptr;
}

// loadList is emptied together with items because it holds pointers into that vector. Two of the
// three slots show other games, so the prequel takes every third turn.
void AdHolder::UseFixedList() {
  items.clear();
  loadList.clear();
  items.emplace_back("OtherGames", "othergames", "", "");
  items.emplace_back("OtherGames", "othergames", "", "");
  items.emplace_back("Prequel", "prequel", std::string(S::prequelLink), "");
}

void AdHolder::InitOnce(std::function<void()> onDone) {
  Reset();
  if (adUrl.empty()) adUrl = std::string(S::adUrl);
  if (adHosts.empty()) adHosts.assign(S::adHostDomains.begin(), S::adHostDomains.end());
  initOnceCompleteCallback = std::move(onDone);
  if (LicDef::IsAtVandorel()) {
    for (int i = 0; i < 3; i++) items.emplace_back("OtherGames", "othergames", "", "");
    DoCompletedCallback();
    return;
  }
  if (LicAds::IsAtTextPanelPortal()) {
    items.emplace_back("OtherGamesText", "othergamestext", "", "");
    DoCompletedCallback();
    return;
  }
  UseFixedList();
  // The fixed list is already in place here, so the slot has ads while the remote list is on its
  // way. A false answer means no request was started and no reply will complete the start-up, so
  // it is completed here.
  if (!LoadCustomAdXML()) DoCompletedCallback();
}

void AdHolder::DoCompletedCallback() {
  // The callback is moved out and the field cleared before the call. A callback that calls
  // InitOnce again can then store a new one without destroying the function that is running, and a
  // second completion does nothing.
  std::function<void()> done = std::move(initOnceCompleteCallback);
  initOnceCompleteCallback = nullptr;
  if (done) done();
}

bool AdHolder::LoadCustomAdXML() {
  if (!LicDef::IsRemoteAdLoadingAllowed() || !LicAds::ShouldTryLoadAdXML()) return false;
  request = urlXMLLoader = pf::http::Get(
      adUrl,
      [](const pf::http::Response& reply) {
        request = urlXMLLoader = 0;
        if (!reply.ok || !RebuildFromXml(reply.body)) {
          UseFixedList();
          DoCompletedCallback();
          return;
        }
        // A list of built-in ids alone has no images to fetch, so it is complete at once.
        if (loadList.empty()) {
          DoCompletedCallback();
          return;
        }
        loadIndex = 0;
        LoadNextCustomAd();
      },
      AdRequest());
  return request != 0;
}

bool AdHolder::RebuildFromXml(const std::string& text) {
  pugi::xml_document doc;
  // Parsing fails before the lists are touched, so text that is not XML leaves the current entries
  // standing.
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default) || !doc.document_element())
    return false;
  items.clear();
  loadList.clear();
  std::size_t entries = 0;
  const bool spotsAllowed = [] {
    const LicSku* sku = LicDef::GetCurrentSku();
    return sku && sku->adtype == ADTYPE_CONTENTSPOT && !LicAds::FilterAdForSites();
  }();
  struct Remote {
    bool pre;
    std::string id, swf, click;
    bool full;
  };
  std::vector<Remote> remotes;
  for (const char* kind : {"ad", "pread"}) {
    for (pugi::xml_node node : doc.document_element().children(kind)) {
      // The count runs across both kinds, and the break leaves just the inner loop. With 60 ad
      // nodes, 4 pread nodes are still read; with 70 ad nodes the count is already past 64 and no
      // pread node is.
      if (++entries > kMaxListEntries) break;
      std::string id = node.attribute("id").as_string();
      std::string swf = WebAddress(node.attribute("swfurl").as_string());
      if (!swf.empty() && !IsAdHost(pf::http::ParseWebUrl(swf))) {
        pf::Trace("ad: an image at " + pf::http::HostOf(swf) + " refused: not an ad host");
        // An emptied address drops a pre-game entry or an ad with an unknown id, while the
        // built-in ids below do not need one.
        swf.clear();
      }
      std::string click = WebAddress(node.attribute("clickurl").as_string());
      bool full = node.attribute("fullscreen").as_bool(false);
      if (std::string_view(kind) == "pread") {
        if (!swf.empty()) remotes.push_back({true, id, swf, click, full});
        continue;
      }
      if (id == "OtherGames") {
        items.emplace_back("OtherGames", "othergames", "", "");
      } else if (id == "OtherGamesText") {
        items.emplace_back("OtherGamesText", "othergamestext", "", "");
      } else if (id == "Intersitial") {
        // Where content spots are not allowed the entry becomes an other-games slot, so the
        // rotation keeps its length.
        if (spotsAllowed)
          items.emplace_back("Intersitial", "intersitial", "", "");
        else
          items.emplace_back("OtherGames", "othergames", "", "");
      } else if (id == "Prequel") {
        items.emplace_back("Prequel", "prequel", std::string(S::prequelListLink), "");
      } else if (id == "Corbelin") {
        items.emplace_back("Corbelin", "corbelin", std::string(S::corbelinLink), "");
      } else if (!swf.empty()) {
        items.emplace_back(id, "othergames", click, swf);
        items.back().url.clear();
        remotes.push_back({false, id, swf, click, false});
      }
    }
  }
  for (const Remote& r : remotes) {
    if (!r.pre) continue;
    pread_items.emplace_back(r.id, "othergames", r.click, r.swf);
    pread_items.back().url.clear();
    pread_items.back().fullScreen = r.full;
  }
  // The vectors are whole now: the load list may point into them.
  for (AdItem& item : items)
    if (!item.swfurl.empty()) loadList.push_back(&item);
  // Pre-game images load after those of the rotation. Since a failed image ends the loading, a
  // failure among the rotation's images leaves the pre-game ads unloaded.
  for (AdItem& item : pread_items) loadList.push_back(&item);
  return true;
}

std::shared_ptr<pf::Sprite> AdHolder::CreativeFrom(const std::string& bytes) {
  // The byte limit is checked before decoding, and the decoder is given the side limit as well.
  if (bytes.size() > kMaxCreativeBytes) return nullptr;
  std::string why;
  auto image = pf::png::ReadMemory(bytes, kMaxCreativeSide, kMaxCreativeSide, &why);
  if (!image || image->width() <= 0 || image->height() <= 0) {
    pf::Trace("ad: creative refused: " + why);
    return nullptr;
  }
  auto bitmap = std::make_shared<pf::Bitmap>(image, true);
  // Each axis is scaled by itself, so the image fills 300 x 250 whatever its shape: 600 x 500 gets
  // 0.5 on both axes, while 600 x 250 gets 0.5 and 1 and is squeezed sideways.
  bitmap->setScaleX(double(kCreativeWidth) / image->width());
  bitmap->setScaleY(double(kCreativeHeight) / image->height());
  auto clip = std::make_shared<pf::Sprite>();
  clip->addChild(bitmap);
  return clip;
}

// Shares the bitmap data but makes new display objects, so moving or scaling one clip leaves the
// other alone. Children that are not bitmaps are left out.
std::shared_ptr<pf::Sprite> AdHolder::CreativeCopy(const std::shared_ptr<pf::Sprite>& creative) {
  if (!creative) return nullptr;
  auto clip = std::make_shared<pf::Sprite>();
  for (int i = 0; i < creative->numChildren(); i++)
    if (auto* image = dynamic_cast<pf::Bitmap*>(creative->getChildAt(i))) {
      auto copy = std::make_shared<pf::Bitmap>(image->bitmapData, image->smoothing);
      copy->setScaleX(image->scaleX());
      copy->setScaleY(image->scaleY());
      clip->addChild(copy);
    }
  return clip;
}

void AdHolder::LoadNextCustomAd() {
  // Passes over entries whose address was fetched before. For the addresses A, B, A two requests
  // are made and the third entry copies the first. Entries before loadIndex all have their image,
  // because a failure stops the loading instead of skipping ahead.
  while (loadIndex < loadList.size()) {
    AdItem& entry = *loadList[loadIndex];
    const AdItem* earlier = nullptr;
    for (std::size_t i = 0; i < loadIndex; i++)
      if (loadList[i]->CompareSwfUrlWith(entry)) earlier = loadList[i];
    if (!earlier) break;
    // Fetched once, but a clip of its own: each slot fits and places it.
    entry.loader = CreativeCopy(earlier->loader);
    entry.urlLoaded = true;
    entry.type = "custom";
    entry.url = entry.original_url;
    loadIndex++;
  }
  if (loadIndex >= loadList.size()) {
    DoCompletedCallback();
    return;
  }
  pf::http::Options options = AdRequest();
  options.maxBytes = kMaxCreativeBytes;
  request = pf::http::Get(
      loadList[loadIndex]->swfurl,
      [](const pf::http::Response& reply) {
        request = 0;
        std::shared_ptr<pf::Sprite> creative = reply.ok ? CreativeFrom(reply.body) : nullptr;
        // One failed image ends the loading. Entries already loaded stay custom ads, and the rest
        // keep their other-games type.
        if (!creative) {
          DoCompletedCallback();
          return;
        }
        AdItem& entry = *loadList[loadIndex];
        entry.loader = creative;
        entry.urlLoaded = true;
        entry.type = "custom";
        entry.url = entry.original_url;
        // The index moves on before the next call, which then compares the new entry with this one
        // too.
        loadIndex++;
        LoadNextCustomAd();
      },
      options);
  if (!request) DoCompletedCallback();
}

std::shared_ptr<pf::DisplayObject> AdHolder::GetAd() {
  if (items.empty()) items.emplace_back("OtherGames", "othergames", "", "");
  // adIndex starts at -1, so the first call shows entry 0; with three entries it runs 0, 1, 2, 0.
  // An empty list was given one entry above, so the index below is valid.
  adIndex = adIndex + 1 >= static_cast<int>(items.size()) ? 0 : adIndex + 1;
  const AdItem& item = items[static_cast<std::size_t>(adIndex)];
  std::shared_ptr<pf::DisplayObject> clip;
  if (item.type == "othergames") {
    clip = OtherGames::GetOtherGamesMC();
  } else if (item.type == "othergamestext") {
    clip = OtherGames::GetOtherGamesMC(4, 2);
  } else if (item.type == "intersitial") {
    auto holder = std::make_shared<pf::Sprite>();
    holder->addChild(
        std::make_shared<ContentSpotAd>(PickSpotId(S::IntersitialsSpotIDs, Utils::RandBetweenInt(0, 1000))));
    clip = holder;
  } else if (item.type == "prequel") {
    clip = pf::Library::Create("PrequelAd");
  } else if (item.type == "custom" && item.loader) {
    // This is the entry's own clip, not a copy, so the same object returns on each round of the
    // rotation.
    clip = item.loader;
  } else {
    // Types without a branch, such as corbelin, get an empty clip, which is still made clickable
    // if the entry has a link.
    clip = std::make_shared<pf::Sprite>();
  }
  if (clip && !item.url.empty()) MakeClickable(clip.get(), AdClicked);
  g_shownItem = &item;
  return clip;
}

void AdHolder::AddAd(pf::DisplayObjectContainer* parent) {
  currentAd = GetAd();
  if (currentAd && parent) parent->addChild(currentAd);
}

void AdHolder::RemoveAd(pf::DisplayObjectContainer* parent) {
  if (!currentAd) return;
  if (g_shownItem && g_shownItem->type == "intersitial")
    if (auto* holder = dynamic_cast<pf::Sprite*>(currentAd.get())) holder->removeChildren();
  if (parent && currentAd->parent() == parent) parent->removeChild(currentAd.get());
  // A custom ad's clip comes back later in the rotation. A listener left on it would add to the
  // next one, and one click would open the link twice.
  if (g_clickListener) currentAd->removeEventListener(g_clickListener);
  if (auto* sprite = dynamic_cast<pf::Sprite*>(currentAd.get())) sprite->buttonMode = false;
  g_clickListener = 0;
  g_shownItem = nullptr;
  currentAd.reset();
}

void AdHolder::AdClicked() {
  // The link is looked up at the time of the click, so a call of GetAd in between changes what
  // opens.
  if (adIndex < 0 || adIndex >= static_cast<int>(items.size())) return;
  const std::string& url = items[static_cast<std::size_t>(adIndex)].url;
  if (!url.empty()) pf::OpenUrl(url);
}

bool AdHolder::IsLoadedPreAdAvailable() { return !pread_items.empty() && pread_items.front().urlLoaded; }

const AdItem* AdHolder::GetPreAdItem() { return pread_items.empty() ? nullptr : &pread_items.front(); }

std::shared_ptr<pf::Sprite> AdHolder::GetPreAdCustomMC(const pf::DisplayObject* adBox) {
  const AdItem* item = GetPreAdItem();
  if (!item || !item->urlLoaded || !item->loader) return std::make_shared<pf::Sprite>();
  std::shared_ptr<pf::Sprite> clip = item->loader;
  if (item->fullScreen && adBox) {
    const double w = 640, h = 480 - 2 * 45;
    const double wr = w / kCreativeWidth, hr = h / kCreativeHeight;
    // The box's own position is subtracted so that the clip, placed inside the box, lines up with
    // the screen instead of the box.
    double x = -adBox->x(), y = -adBox->y();
    double scale = wr;
    // The smaller ratio keeps the whole image inside the 640 x 390 area between two bars of 45.
    // Here wr is about 2.13 and hr is 1.56, so the clip becomes 468 x 390, moved 86 right and 45
    // down. A box at (100, 100) gives x = -14 and y = -55.
    if (wr > hr) {
      scale = hr;
      x += (w - kCreativeWidth * hr) / 2;
      y += 45;
    }
    clip->setScaleX(scale);
    clip->setScaleY(scale);
    clip->setX(x);
    clip->setY(y);
  }
  return clip;
}

void AdHolder::PreAdClicked() {
  const AdItem* item = GetPreAdItem();
  // The url stays empty until the image has loaded, so an earlier click opens nothing.
  if (item && !item->url.empty()) pf::OpenUrl(item->url);
}

// Gives the first match, since names may repeat, as OtherGames does in the fixed list. The pointer
// goes into items and must not be kept across a rebuild of the list.
const AdItem* AdHolder::GetAdItemByName(const std::string& name) {
  for (const AdItem& item : items)
    if (item.name == name) return &item;
  return nullptr;
}
