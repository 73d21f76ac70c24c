#pragma once
// Game objects and editor road objects in the road renderer's draw strips:
// dropping them into the strips in view, and drawing them there.
#include <memory>
#include <vector>

#include "road/RoadRender.h"

class EdObj;
class GameObj;

struct RoadObjects {
  // Every active depth-drawn object whose depth lies in view goes into its
  // strip (and again one lap on, on a looping road).
  static void AddGameObjects(RoadRender& r, const std::vector<std::unique_ptr<GameObj>>& objs);
  static void AddEditorRoadObjects(RoadRender& r, const std::vector<std::unique_ptr<EdObj>>& objs);
  // An object's render slot, or the default draw: the clip at its frame,
  // with its hit boxes when collision drawing is on.
  static void DrawGameObject(RoadObj& o, RoadDrawSeg& rds, RoadRender& r);
  static void RenderDefault(RoadObj& o, RoadDrawSeg& rds, RoadRender& r);
  // An editor road object: its definition's editor graphic.
  static void DrawEditorObject(RoadObj& o, RoadDrawSeg& rds, RoadRender& r);
  // What the side-on scene shows now: the hero's zone, the cave, the moon.
  static RoadRender_SideOn::Scene SceneNow();
  // Hands both draws to the renderer.
  static void Connect();
};
