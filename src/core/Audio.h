#pragma once
// Music and sound effects by library name.
// (Start-up and frame-loop entry points; the mixer arrives with the audio work.)
#include <string>

struct Audio {
  static void InitOnce();
  static void UpdateOncePerFrame();
  static void PlayMusic(const std::string& name, double volume = 0.3);
  static void OneShot(const std::string& name, double pan = 0, double volume = 1);
  static void StopAllMusic();
  static void StopAllSFX();
  // The volume of the first playing sound of that name; none: nothing.
  static void SetSoundVolume(const std::string& name, double volume);
  static void ToggleMuteSFX();
  static void ToggleMuteMusic();
  static bool IsMuteSFX();
  static bool IsMuteMusic();
};
