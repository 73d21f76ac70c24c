#pragma once
// GPU texture pages (switched off in play).
struct TexturePages {
  static void InitOnce();
  static void Create();
};
