#include "core/Audio.h"

#include "core/Utils.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundOut.h"
#include "platform/Trace.h"

// ---------------------------------------------------------------- one slot

void ActiveSoundEffectItem::ResetData() {
  sc.reset();
  name = "";
  active = false;
  isMusic = false;
  isPitchControl = false;
  fadeLevel = 1;
  fadeVel = 0;
  pitchControl.reset();
}

bool ActiveSoundEffectItem::kindMuted() const { return isMusic ? Audio::muteMusic : Audio::muteSFX; }

void ActiveSoundEffectItem::setChannelVolume(double v) {
  if (sc) sc->setVolume(v);
}

void ActiveSoundEffectItem::take(const std::string& soundName, std::shared_ptr<pf::SoundChannel> channel) {
  sc = std::move(channel);
  name = soundName;
  sc->onComplete([this] { Stop(); });
  // The volume the channel was started with.
  volume = sc->volume();
}

void ActiveSoundEffectItem::StartSFX(const std::string& soundName,
                                     std::shared_ptr<pf::SoundChannel> channel) {
  take(soundName, std::move(channel));
  isMusic = false;
  setChannelVolume(0);
  if (!Audio::muteSFX) setChannelVolume(volume * fadeLevel);
  active = true;
}

void ActiveSoundEffectItem::StartMusic(const std::string& soundName,
                                       std::shared_ptr<pf::SoundChannel> channel) {
  take(soundName, std::move(channel));
  isMusic = true;
  fadeLevel = 0;
  StartFadeIn();
  setChannelVolume(0);
  if (!Audio::muteMusic) setChannelVolume(volume * fadeLevel);
  active = true;
}

void ActiveSoundEffectItem::StartPitchControlSound(const std::string& soundName,
                                                   std::shared_ptr<pf::SoundChannel> channel, double v) {
  // The channel only carries the volume for the mute and volume operations.
  sc = channel ? std::move(channel) : pf::SoundChannel::Silent(v, 0);
  name = soundName;
  volume = v;
  isMusic = false;
  isPitchControl = true;
  pitchControl = std::make_unique<PitchControl>(soundName);
  pitchControl->active = true;
  pitchControl->volume = v;
  active = true;
}

void ActiveSoundEffectItem::Stop() {
  if (!active) return;
  if (pitchControl) pitchControl->Stop();
  if (sc) {
    sc->stop();
    sc->onComplete(nullptr);
  }
  sc.reset();
  active = false;
  name = "";
}

void ActiveSoundEffectItem::Mute() {
  // The base volume is kept as it is, so a fade that runs on while muted
  // comes back at the right level.
  setChannelVolume(0);
  if (pitchControl) pitchControl->volume = 0;
}

void ActiveSoundEffectItem::UnMute() {
  setChannelVolume(volume * fadeLevel);
  if (pitchControl) pitchControl->volume = volume;
}

void ActiveSoundEffectItem::UpdateVolume() {
  if (isPitchControl) return;
  if (!kindMuted()) setChannelVolume(volume * fadeLevel);
}

void ActiveSoundEffectItem::SetVolume(double v) {
  volume = v;
  if (!kindMuted()) setChannelVolume(v * fadeLevel);
  if (pitchControl) pitchControl->volume = v * fadeLevel;
}

void ActiveSoundEffectItem::SetPan(double p) {
  if (sc) sc->setPan(p);
}

void ActiveSoundEffectItem::UpdateOncePerFrame() {
  if (fadeVel < 0) {
    fadeLevel += fadeVel;
    UpdateVolume();
    if (fadeLevel <= 0) {
      fadeVel = 0;
      fadeLevel = 0;
      Stop();
    }
  } else if (fadeVel > 0) {
    fadeLevel += fadeVel;
    UpdateVolume();
    if (fadeLevel >= 1) {
      fadeLevel = 1;
      fadeVel = 0;
    }
  }
}

// ---------------------------------------------------------------- Audio

std::shared_ptr<pf::SoundChannel> Audio::Play(const SoundEffectDef& def, std::int64_t times, double volume,
                                              double pan) {
  pf::Mixer* mixer = pf::SoundOut::TheMixer();
  if (!mixer || !def.sound) return nullptr;
  return mixer->play(def.sound, times, volume, pan);
}

void Audio::InitOnce() {
  // A second start (tests) first silences what the first one left playing.
  for (auto& s : activeSounds) s.Stop();
  if (pf::Mixer* mixer = pf::SoundOut::TheMixer()) mixer->stopAll();
  isInitialised = true;
  soundAllowed = true;
  muteSFX = false;
  muteMusic = false;
  playingLocalFile = false;
  soundDefs.clear();
  for (auto& s : activeSounds) s.ResetData();

  // A window plays through the sound device; a run without one (headless,
  // or no runtime at all) through the null output, which stands in for it.
  pf::Runtime* rt = pf::Runtime::Current();
  const bool wantDevice = rt && !rt->backend().headless();
  const bool device = pf::SoundOut::Open(wantDevice);
  // With a device, everything is rendered ahead on a worker, the menu music
  // first. Without one the run's music and the effects are rendered here, at
  // start-up, so that no first play renders inside a play frame (headless
  // runs are timed too); the other music as it is first played.
  if (device) {
    pf::SoundLibrary::Prewarm({"music_menus", "music_ingame"});
  } else if (rt) {
    for (const std::string& name : pf::SoundLibrary::Names())
      if (name.starts_with("sfx_") || name == "music_ingame" || name == "music_boss")
        pf::SoundLibrary::Get(name);
  }

  // The probe: a silent click tells whether the machine plays sound. A
  // window whose device did not open has none, though the null output would
  // take the click.
  SoundEffectDef* click = GetSoundDefByName("sfx_click");
  if (!click || (wantDevice && !device) || !Play(*click, 1, 0, 0)) {
    soundAllowed = false;
    muteSFX = true;
    muteMusic = true;
  }
}

void Audio::UpdateOncePerFrame() {
  for (auto& s : activeSounds)
    if (s.active) s.UpdateOncePerFrame();
}

SoundEffectDef* Audio::GetSoundDefByName(const std::string& name) {
  for (auto& d : soundDefs)
    if (d.name == name) return &d;
  return AddSound(name);
}

SoundEffectDef* Audio::AddSound(const std::string& name) {
  auto sound = pf::SoundLibrary::Get(name);
  if (!sound) return nullptr;
  soundDefs.push_back({name, false, std::move(sound)});
  return &soundDefs.back();
}

ActiveSoundEffectItem* Audio::GetFreeActiveSound() {
  for (auto& s : activeSounds) {
    if (s.active) continue;
    s.ResetData();
    return &s;
  }
  return nullptr;
}

ActiveSoundEffectItem* Audio::GetActiveSoundByName(const std::string& name) {
  for (auto& s : activeSounds)
    if (s.active && s.name == name) return &s;
  return nullptr;
}

ActiveSoundEffectItem* Audio::GetActiveMusic() {
  for (auto& s : activeSounds)
    if (s.active && s.isMusic) return &s;
  return nullptr;
}

void Audio::SetCurrentMusicToFadeOut() {
  for (auto& s : activeSounds)
    if (s.active && s.isMusic) s.StartFadeOut();
}

void Audio::OneShot(const std::string& name, double pan, double volume) {
  if (!isInitialised || muteSFX) return;
  SoundEffectDef* def = GetSoundDefByName(name);
  if (!def) return;
  Play(*def, 1, volume, pan);
}

void Audio::OneShot_Random(const std::vector<std::string>& names, double pan, double volume) {
  if (names.empty()) return;
  OneShot(names[std::size_t(Utils::RandBetweenInt(0, std::int32_t(names.size()) - 1))], pan, volume);
}

void Audio::PlayMusic(const std::string& name, double volume) {
  if (muteMusic || playingLocalFile) return;
  SoundEffectDef* def = GetSoundDefByName(name);
  if (!def) return;
  if (GetActiveSoundByName(name)) return;
  SetCurrentMusicToFadeOut();
  ActiveSoundEffectItem* slot = GetFreeActiveSound();
  if (!slot) return;
  auto channel = Play(*def, pf::kLoopForever, volume, 0);
  if (!channel) return;
  slot->StartMusic(name, std::move(channel));
}

void Audio::StopMusic() { SetCurrentMusicToFadeOut(); }

void Audio::StopAllMusic() {
  for (auto& s : activeSounds)
    if (s.active && s.isMusic) s.Stop();
}

void Audio::Loop(const std::string& name, std::int64_t loops, double pan, double volume, bool unique) {
  SoundEffectDef* def = GetSoundDefByName(name);
  if (!def) return;
  if (unique && GetActiveSoundByName(name)) return;
  ActiveSoundEffectItem* slot = GetFreeActiveSound();
  if (!slot) return;
  auto channel = Play(*def, loops, volume, pan);
  if (!channel) return;
  slot->StartSFX(name, std::move(channel));
}

void Audio::StartPitchControlSound(const std::string& name, double volume, bool unique) {
  if (!GetSoundDefByName(name)) return;
  if (unique && GetActiveSoundByName(name)) return;
  ActiveSoundEffectItem* slot = GetFreeActiveSound();
  if (!slot) return;
  slot->StartPitchControlSound(name, nullptr, volume);
}

void Audio::SetSoundVolume(const std::string& name, double volume) {
  if (ActiveSoundEffectItem* s = GetActiveSoundByName(name)) s->SetVolume(volume);
}

void Audio::SetSoundPan(const std::string& name, double pan) {
  if (ActiveSoundEffectItem* s = GetActiveSoundByName(name)) s->SetPan(pan);
}

void Audio::SetSoundPitch(const std::string& name, double rate) {
  for (auto& s : activeSounds)
    if (s.active && s.isPitchControl && s.name == name && s.pitchControl) s.pitchControl->setRate(rate);
}

void Audio::StopSFX(const std::string& name) {
  if (ActiveSoundEffectItem* s = GetActiveSoundByName(name)) s->Stop();
}

void Audio::StopAllSFX() {
  for (auto& s : activeSounds)
    if (s.active && !s.isMusic) s.Stop();
}

// Flips one kind's mute flag and mutes or unmutes that kind; without
// sound the flag is set instead.
static void ToggleMute(bool& flag, bool music) {
  if (!Audio::soundAllowed) {
    flag = true;
    return;
  }
  flag = !flag;
  if (flag)
    Audio::MuteAll(music);
  else
    Audio::UnMuteAll(music);
}

void Audio::ToggleMuteSFX() { ToggleMute(muteSFX, false); }

void Audio::ToggleMuteMusic() { ToggleMute(muteMusic, true); }

void Audio::MuteAll(bool music) {
  for (auto& s : activeSounds)
    if (s.active && s.isMusic == music) s.Mute();
}

void Audio::UnMuteAll(bool music) {
  for (auto& s : activeSounds)
    if (s.active && s.isMusic == music) s.UnMute();
}

void Audio::PlayLocalFile(std::function<void()> callback) {
  localCallback = std::move(callback);
  // The platform offers no file dialog, so the choice is always cancelled.
  Utils::trace("cancelled");
  if (localCallback) localCallback();
}

void Audio::StopLocalFilePlayback() {
  if (playingLocalFile && localChannel) {
    pf::Trace("stopping local file playback");
    localChannel->stop();
  }
}

void Audio::DontPlayLocalAnyMore() {
  StopLocalFilePlayback();
  playingLocalFile = false;
  localChannel.reset();
}
