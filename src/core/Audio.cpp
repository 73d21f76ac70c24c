#include "core/Audio.h"

namespace {
bool g_muteSfx = false;
bool g_muteMusic = false;
}  // namespace

void Audio::InitOnce() {
  g_muteSfx = false;
  g_muteMusic = false;
}
void Audio::UpdateOncePerFrame() {}
void Audio::PlayMusic(const std::string&, double) {}
void Audio::OneShot(const std::string&, double, double) {}
void Audio::StopAllMusic() {}
void Audio::StopAllSFX() {}
void Audio::SetSoundVolume(const std::string&, double) {}
void Audio::ToggleMuteSFX() { g_muteSfx = !g_muteSfx; }
void Audio::ToggleMuteMusic() { g_muteMusic = !g_muteMusic; }
bool Audio::IsMuteSFX() { return g_muteSfx; }
bool Audio::IsMuteMusic() { return g_muteMusic; }
