#pragma once
// The sponsor layer's buttons on the screens. The sponsor layer stands above
// this one and fills these in (Lic::ConnectToGame); unset, each hides the
// clip it is given, as an edition without that button does.
#include <functional>
#include <string>

#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"

struct SponsorButtons {
  // Set-ups by the edition: shown, labelled and linked, or hidden.
  static inline std::function<void(pf::MovieClip*, const std::string& tag)> moreGames;
  static inline std::function<void(pf::MovieClip*)> downloadForYourSite;
  static inline std::function<void(pf::DisplayObject*)> k4Logo;
  static inline std::function<void(pf::DisplayObjectContainer*)> mainLogo;
  static inline std::function<void(pf::DisplayObject*)> playWithScores;
  // The level-end ad slot, and the score submission's button and name field.
  static inline std::function<void(pf::DisplayObjectContainer*)> addAd, removeAd;
  static inline std::function<void(pf::MovieClip*, pf::TextField*)> submitScore;

  static void MoreGames(pf::MovieClip* clip, const std::string& tag) {
    if (moreGames)
      moreGames(clip, tag);
    else
      Hide(clip);
  }
  static void DownloadForYourSite(pf::MovieClip* clip) {
    if (downloadForYourSite)
      downloadForYourSite(clip);
    else
      Hide(clip);
  }
  static void K4Logo(pf::DisplayObject* button) {
    if (k4Logo)
      k4Logo(button);
    else
      Hide(button);
  }
  static void MainLogo(pf::DisplayObjectContainer* logo) {
    if (mainLogo)
      mainLogo(logo);
    else
      Hide(logo);
  }
  static void PlayWithScores(pf::DisplayObject* button) {
    if (playWithScores)
      playWithScores(button);
    else
      Hide(button);
  }

  static void AddAd(pf::DisplayObjectContainer* slot) {
    if (addAd)
      addAd(slot);
    else
      Hide(slot);
  }
  static void RemoveAd(pf::DisplayObjectContainer* slot) {
    if (removeAd) removeAd(slot);
  }
  static void SubmitScore(pf::MovieClip* button, pf::TextField* nameField) {
    if (submitScore) {
      submitScore(button, nameField);
      return;
    }
    Hide(button);
    Hide(nameField);
  }

 private:
  static void Hide(pf::DisplayObject* obj) {
    if (obj) obj->visible = false;
  }
};
