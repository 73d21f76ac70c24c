#include "road/TexturePages.h"

#include "game/Game.h"

void TexturePages::InitOnce() {
  if (!Game::use_texturepages) return;
}

void TexturePages::Create() {
  if (!Game::use_texturepages) return;
}

void TexturePages::AddDobjFrame(DisplayObjFrame*) {}
