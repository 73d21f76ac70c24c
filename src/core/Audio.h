/*
 * Turns a sound name into a definition, adding it from the library on first use, and starts a
 * channel on the output's mixer. Loops and music hand that channel to a free slot, which later
 * calls find again by name among the active ones. InitOnce comes first, as it stops and resets the
 * slots and probes for sound. UpdateOncePerFrame must then run every frame, because it alone moves
 * the fades and stops music that has faded out.
 */
#pragma once
// Music and sound effects by library name: untracked one-shots, loops kept
// in 32 slots so they can be changed and stopped, and music that
// cross-fades, one piece at a time. Effects and music mute apart.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PitchControl.h"

namespace pf {
class Sound;
class SoundChannel;
}  // namespace pf

struct SoundEffectDef {
  std::string name;
  bool looped = false;
  std::shared_ptr<const pf::Sound> sound;
};

struct ActiveSoundEffectItem {
  bool active = false;
  std::shared_ptr<pf::SoundChannel> sc;
  std::string name;
  // Base volume before fading: 0.3 at fadeLevel 0.5 plays at 0.15. Muting leaves it alone, so
  // UnMute can restore the level.
  double volume = 0;
  bool isMusic = false;
  bool isPitchControl = false;
  std::unique_ptr<PitchControl> pitchControl;
  double fadeLevel = 1;
  double fadeVel = 0;

  // Lets go of the channel without stopping it, so a playing slot needs Stop first.
  void ResetData();
  void StartSFX(const std::string& name, std::shared_ptr<pf::SoundChannel> channel);
  void StartMusic(const std::string& name, std::shared_ptr<pf::SoundChannel> channel);
  void StartPitchControlSound(const std::string& name, std::shared_ptr<pf::SoundChannel> channel,
                              double volume);
  void Stop();
  void Mute();
  void UnMute();
  void UpdateVolume();
  void SetVolume(double v);
  void SetPan(double p);
  // From full level this takes about 20 updates to reach zero, where the slot stops itself and
  // becomes free.
  void StartFadeOut() { fadeVel = -0.05; }
  void StartFadeIn() { fadeVel = 0.05; }
  void UpdateOncePerFrame();

 private:
  // Keeps the channel, its name and its volume, and listens for its end.
  void take(const std::string& name, std::shared_ptr<pf::SoundChannel> channel);
  bool kindMuted() const;
  void setChannelVolume(double v);
};

struct Audio {
  static constexpr int kSlots = 32;

  static inline std::vector<SoundEffectDef> soundDefs;
  // A channel's completion callback holds its slot's address, so slots must stay in place; a fixed
  // array ensures that.
  static inline std::array<ActiveSoundEffectItem, kSlots> activeSounds;
  static inline bool muteSFX = false;
  static inline bool muteMusic = false;
  static inline bool soundAllowed = false;
  static inline bool isInitialised = false;
  static inline bool playingLocalFile = false;

  static void InitOnce();
  static void UpdateOncePerFrame();

  static void OneShot(const std::string& name, double pan = 0, double volume = 1);
  static void OneShot_Random(const std::vector<std::string>& names, double pan = 0, double volume = 1);
  // Starts nothing while music is muted, so unmuting later does not bring the piece in.
  static void PlayMusic(const std::string& name, double volume = 0.3);
  static void StopMusic();
  static void StopAllMusic();
  // Unlike music, a loop still starts while effects are muted, at volume 0, and unmuting makes it
  // heard. With all slots busy the call does nothing.
  static void Loop(const std::string& name, std::int64_t loops, double pan = 0, double volume = 1,
                   bool unique = true);
  static void StartPitchControlSound(const std::string& name, double volume = 0.3, bool unique = true);
  static void SetSoundVolume(const std::string& name, double volume);
  static void SetSoundPan(const std::string& name, double pan);
  static void SetSoundPitch(const std::string& name, double rate);
  static void StopSFX(const std::string& name);
  static void StopAllSFX();

  static bool IsMuteSFX() { return muteSFX; }
  static bool IsMuteMusic() { return muteMusic; }
  static void ToggleMuteSFX();
  static void ToggleMuteMusic();
  static void MuteAll(bool music);
  static void UnMuteAll(bool music);

  // The player's own music file (no screen offers it).
  static void PlayLocalFile(std::function<void()> callback);
  static void DontPlayLocalAnyMore();
  static void StopLocalFilePlayback();

  // Null when the library lacks the name. The pointer goes into soundDefs, so a later call that
  // adds a definition can invalidate it.
  static SoundEffectDef* GetSoundDefByName(const std::string& name);
  static SoundEffectDef* AddSound(const std::string& name);
  static ActiveSoundEffectItem* GetFreeActiveSound();
  static ActiveSoundEffectItem* GetActiveSoundByName(const std::string& name);
  static ActiveSoundEffectItem* GetActiveMusic();
  static void SetCurrentMusicToFadeOut();

 private:
  // Plays a sound on the output's mixer; null when it gives no channel.
  static std::shared_ptr<pf::SoundChannel> Play(const SoundEffectDef& def, std::int64_t times, double volume,
                                                double pan);
  static inline std::shared_ptr<pf::SoundChannel> localChannel;
  static inline std::function<void()> localCallback;
};
