/*
 * Loads achievements from XML, tests the unfinished ones, pays for those that pass and queues a
 * popup for each. LoadXml resolves test names and parses their parameters once; TestAll then runs
 * the tests, the pass function, the reward and the queueing in that order. The parameter lists in
 * Utils are shared by all of these and overwritten before each test and pass call. The unlocked
 * list, the popups and currentAch hold raw pointers into the achievement list, so it must not grow
 * or be replaced while they are in use.
 */
#include "ui/Achievements.h"

#include <pugixml.hpp>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/ExternalData.h"
#include "core/Num.h"
#include "core/TextStrings.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Trace.h"

namespace {

// Does nothing when the parent is null or no container, or when the named child is missing or is
// no text field, so a clip lacking a field is tolerated.
void SetText(pf::DisplayObject* parent, std::string_view name, const std::string& text) {
  auto* container = dynamic_cast<pf::DisplayObjectContainer*>(parent);
  if (!container) return;
  if (auto* field = dynamic_cast<pf::TextField*>(container->getChildByName(name))) field->setText(text);
}

// The caller must have checked that the clip exists; the inner child may be missing, as SetText
// accepts null.
void SetPopupTexts(const AchievementPopup& p) {
  pf::DisplayObject* inner = p.clip->getChildByName("inner");
  SetText(inner, "achievementCash", std::to_string(p.achievement->cash));
  SetText(inner, "achievementName", TextStrings::GetLocalisedText(p.achievement->name));
  SetText(inner, "achievement_text", TextStrings::GetLocalisedText(p.achievement->description));
}

// Also works for a popup still waiting in the queue, which has no clip yet. The clip leaves its
// parent before the popup gives up its own reference.
void TakeOff(AchievementPopup& p) {
  if (p.clip && p.clip->parent()) p.clip->parent()->removeChild(p.clip.get());
  p.clip.reset();
}

// The default stands in only for an absent attribute; one present but empty gives an empty string.
// A missing node has no attributes, so an achievement without a pass element gets the defaults.
std::string Attr(const pugi::xml_node& node, const char* name, const char* def) {
  pugi::xml_attribute a = node.attribute(name);
  return a ? a.value() : def;
}

}  // namespace

// ---------------------------------------------------------------- popups

bool AchievementDisplayQueue::Update() {
  if (displayQueue.empty()) return false;
  AchievementPopup& p = displayQueue.front();
  // The first call for a popup only starts it and leaves the timer alone. From 150, the next 150
  // calls reach 0 and start the "off" animation, and 11 more reach -11 and remove it: 162 calls in
  // all. The next popup starts on the call after that.
  if (!p.active) {
    p.active = true;
    p.clip = pf::Library::Create(Achievements::popupClass);
    if (p.clip) {
      SetPopupTexts(p);
      if (AppRoot::theRoot) AppRoot::theRoot->addChild(p.clip);
      p.clip->gotoAndPlay("on");
    }
    Audio::OneShot("sfx_got_achievement", 0, 1);
    return true;
  }
  if (p.clip) SetPopupTexts(p);
  p.timer--;
  if (p.timer == 0) {
    if (p.clip) p.clip->gotoAndPlay("off");
  } else if (p.timer < -10) {
    TakeOff(p);
    displayQueue.erase(displayQueue.begin());
  }
  return true;
}

void AchievementDisplayQueue::AddUnlockedList(const std::vector<Achievement*>& list) {
  for (Achievement* a : list) displayQueue.push_back(AchievementPopup{a, 150, false, nullptr});
}

void AchievementDisplayQueue::Reset() {
  // Clips are detached first, because clearing the queue does not by itself take them off their
  // parent.
  for (AchievementPopup& p : displayQueue) TakeOff(p);
  displayQueue.clear();
}

// ---------------------------------------------------------------- loading

void AchievementTest::PreCalc() {
  // Parsing leaves its result in the shared lists; the copies kept here let RunTests restore them
  // without parsing the text again.
  Utils::GetParams(functionParams);
  precalcedParamNames = Utils::paramNames;
  precalcedParamValues = Utils::paramValues;
}

void Achievements::InitOnce() {
  testFunctions = AchievementTestFunctions{};
  displayQueue.Reset();
  LoadXml(ExternalData::Embedded(path));
  for (const std::string& e : loadErrors) pf::Warn("achievements: " + e);
}

void Achievements::LoadXml(std::string_view text) {
  // The popups, unlocked list and currentAch point into the achievement list, so all of them are
  // dropped along with it. On a parse failure the list stays empty.
  displayQueue.Reset();
  list.clear();
  unlockedList.clear();
  loadErrors.clear();
  currentAch = nullptr;
  pugi::xml_document doc;
  if (!ExternalData::ParseText(doc, text, path)) {
    loadErrors.push_back("the document does not parse");
    return;
  }
  std::int32_t i = 0;
  for (pugi::xml_node node : doc.child("data").children("achievement")) {
    Achievement a;
    a.index = i++;
    // The default reads as 0 below and ends as -1, meaning any level. Levels count from 1 in the
    // document, so "3" becomes index 2.
    a.specificLevelName = Attr(node, "specificlevel", "1-01");
    a.name = Attr(node, "name", "undefined");
    a.description = Attr(node, "desc", "undefined");
    a.toUnlockText = Attr(node, "tounlock", "undefined");
    pugi::xml_node pass = node.child("pass");
    a.completeFunction = Attr(pass, "func", "");
    a.completeFunctionParams = Attr(pass, "params", "");
    // A missing pass function is only traced and does not stop the achievement from being earned,
    // unlike an unknown test.
    if (!AchievementTestFunctions::FindPass(a.completeFunction))
      pf::Trace("achievement " + a.name + ": no pass function " + a.completeFunction);
    for (pugi::xml_node t : node.children("test")) {
      AchievementTest test;
      test.functionName = Attr(t, "func", "");
      test.functionParams = Attr(t, "params", "");
      test.function = AchievementTestFunctions::FindTest(test.functionName);
      // The test is kept with its null function, so RunTests fails and the achievement cannot be
      // earned.
      if (!test.function) loadErrors.push_back(a.name + ": no test function \"" + test.functionName + "\"");
      test.PreCalc();
      a.testList.push_back(std::move(test));
    }
    // A text that is not wholly a number ("1-01", "2abc") reads as 0.
    a.specificLevel = ToInt32(Num::Parse(a.specificLevelName)) - 1;
    list.push_back(std::move(a));
  }
}

// ---------------------------------------------------------------- testing

bool Achievements::RunTests(Achievement& a) {
  // Stops at the first test that fails. An achievement with no tests passes at once.
  for (const AchievementTest& t : a.testList) {
    if (!t.function) return false;
    Utils::paramNames = t.precalcedParamNames;
    Utils::paramValues = t.precalcedParamValues;
    if (!(testFunctions.*t.function)()) return false;
  }
  return true;
}

void Achievements::AddCash(Achievement& a) {
  // The count already includes this achievement, since TestAll marks it complete first. The first
  // one earned therefore pays just the initial amount; with 100 initial and an adder of 50, the
  // third pays 100 + 50 * 2 = 200. The sum is done in double, so it cannot overflow a 32-bit
  // integer.
  const std::int32_t n = CountAchievementsComplete();
  const double reward = Vars::GetVarAsInt("achievement_initial_cash") +
                        double(Vars::GetVarAsInt("achievement_cash_adder")) * (n - 1);
  GameVars::cash = AddSaturated(GameVars::cash, reward);
  GameVars::levelCash = AddSaturated(GameVars::levelCash, reward);
  a.cash = ToInt32(reward);
}

void Achievements::TestAll() {
  testFunctions.UpdateFromGameVars();
  unlockedList.clear();
  for (Achievement& a : list) {
    if (a.complete) continue;
    if (a.specificLevel != -1 && a.specificLevel != Levels::currentIndex) continue;
    if (!RunTests(a)) continue;
    currentAch = &a;
    // Replaces the parameters left by the last test with those of the pass function, so it has to
    // come after RunTests and before the call.
    Utils::GetParams(a.completeFunctionParams);
    if (AchievementTestFunctions::Pass pass = AchievementTestFunctions::FindPass(a.completeFunction))
      (testFunctions.*pass)();
    else
      pf::Trace("achievement " + a.name + ": no pass function " + a.completeFunction);
    // Must come before AddCash, which counts the completed achievements to work out the reward.
    a.complete = true;
    unlockedList.push_back(&a);
    AddCash(a);
    pf::Trace("achievement earned: " + a.name + " (" + a.description + ")");
  }
  displayQueue.AddUnlockedList(unlockedList);
}

// Popups still waiting are dropped unseen, but their achievements stay complete and paid.
void Achievements::ResetForLevel() {
  displayQueue.Reset();
  testFunctions.ResetForLevel();
}

void Achievements::ClearAll() {
  for (Achievement& a : list) a.complete = false;
}

// ---------------------------------------------------------------- queries

bool Achievements::HasAchievement(std::string_view name) {
  const Achievement* a = GetAchievementByName(name);
  return a && a->complete;
}

bool Achievements::AllComplete() {
  for (const Achievement& a : list)
    if (!a.complete) return false;
  return true;
}

// If two achievements share a name, the first in the list is found.
Achievement* Achievements::GetAchievementByName(std::string_view name) {
  for (Achievement& a : list)
    if (a.name == name) return &a;
  return nullptr;
}

Achievement* Achievements::GetAchievementByIndex(std::int32_t i) {
  if (i < 0 || std::size_t(i) >= list.size()) return nullptr;
  return &list[std::size_t(i)];
}

// Compares addresses, so a copy of an achievement is not found. The result 0 stands both for the
// first entry and for a pointer outside the list.
std::int32_t Achievements::GetAchievementIndex(const Achievement* a) {
  for (std::size_t i = 0; i < list.size(); i++)
    if (&list[i] == a) return std::int32_t(i);
  return 0;
}

std::int32_t Achievements::CountAchievementsComplete() {
  std::int32_t n = 0;
  for (const Achievement& a : list) n += a.complete ? 1 : 0;
  return n;
}

// Achievements open to any level are stored as -1 and are not included for a real level index.
std::vector<Achievement*> Achievements::GetLevelAchievements(std::int32_t levelIndex) {
  std::vector<Achievement*> out;
  for (Achievement& a : list)
    if (a.specificLevel == levelIndex) out.push_back(&a);
  return out;
}

// ---------------------------------------------------------------- save

SaveValue Achievements::ToSharedObject() {
  SaveValue completes = SaveValue::array();
  for (const Achievement& a : list) completes.push_back(a.complete);
  return {{"completes", completes}};
}

void Achievements::FromSharedObject(const SaveRecord& record) {
  // Sets the flags only: no reward is paid and no popup queued. The list has to be loaded first,
  // as its size limits how many flags are taken.
  record.GetEach<bool>("completes", list.size(), [](std::size_t i, bool v) { list[i].complete = v; });
}
