#include "game/GameVars.h"

void GameVars::InitOnce() { ResetEverything(); }

void GameVars::ResetEverything() {
  tutorialPagesVisited.clear();
  cash = 0;
  currentScore = 0;
  bestDistance = 0;
  highestZoneReached = 0;
  startMoviePlayed = false;
  shopTutorialShown = false;
  shopTutorial2Shown = false;
  caveGameBestNumCollected = 0;
  timetrial_BestScore = 0;
  creatureCrash_BestNumHit = 0;
  playerName = "PLAYER";
}

SaveValue GameVars::ToSharedObject() {
  SaveValue r = SaveValue::object();
  r["tutorialPagesVisited"] = tutorialPagesVisited;
  r["cash"] = cash;
  r["currentScore"] = currentScore;
  r["bestDistance"] = bestDistance;
  r["highestZoneReached"] = highestZoneReached;
  r["startMoviePlayed"] = startMoviePlayed;
  r["shopTutorialShown"] = shopTutorialShown;
  r["shopTutorial2Shown"] = shopTutorial2Shown;
  r["caveGameBestNumCollected"] = caveGameBestNumCollected;
  r["timetrial_BestScore"] = timetrial_BestScore;
  r["creatureCrash_BestNumHit"] = creatureCrash_BestNumHit;
  r["playerName"] = playerName;
  return r;
}

void GameVars::FromSharedObject(const SaveRecord& record) {
  if (!record.Present()) return;
  record.GetList("tutorialPagesVisited", tutorialPagesVisited);
  record.Get("cash", cash);
  record.Get("currentScore", currentScore);
  record.Get("bestDistance", bestDistance);
  record.Get("highestZoneReached", highestZoneReached);
  record.Get("startMoviePlayed", startMoviePlayed);
  record.Get("shopTutorialShown", shopTutorialShown);
  record.Get("shopTutorial2Shown", shopTutorial2Shown);
  record.Get("caveGameBestNumCollected", caveGameBestNumCollected);
  record.Get("timetrial_BestScore", timetrial_BestScore);
  record.Get("creatureCrash_BestNumHit", creatureCrash_BestNumHit);
  record.Get("playerName", playerName);
}
