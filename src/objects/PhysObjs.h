#pragma once
// The object-definition library: one definition per "physobj" element of the
// objects data, found by name. Play reads a definition's first graphic, its
// init method, its hit boxes and the game values of its "vellup" element;
// bodies, shapes, joints and the editor fields serve the editor and the
// physics levels.
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/SimpleCollision.h"
#include "game/EdJoint.h"
#include "platform/Geom.h"

namespace pf {
class BitmapData;
class Graphics;
}  // namespace pf

struct PhysObj_Graphic {
  std::string graphicName;
  std::int32_t frame = 0;  // 0-based
  pf::Point offset;        // editor drawing only
  double rot = 0;          // degrees, editor drawing only
  double scale = 1;
  std::string goInitFuntion;
  std::string goInitFuntionVarString;
  double zoffset = 0;
  bool hasShadow = true;

  void Calculate() {
    if (frame < 0) frame = 0;
  }
};

struct PhysObj_Shape {
  static constexpr std::int32_t Type_Poly = 0;
  static constexpr std::int32_t Type_Circle = 1;

  std::int32_t type = Type_Poly;
  std::string name;
  std::int32_t collisionCategory = 0, collisionMask = 0;
  std::string materialName;
  double density = 0, friction = 0, restitution = 0;
  std::vector<pf::Point> poly_points;
  double poly_rot = 0;  // radians
  pf::Point circle_pos;
  double circle_radius = 0;

  // Turns a polygon's points about the origin by poly_rot.
  void Caclulate();
};

struct PhysObj_Body {
  std::string name;
  std::vector<PhysObj_Shape> shapes;
  std::vector<PhysObj_Graphic> graphics;
  bool fixed = true;
  bool sensor = false;
  double linearDamping = 0.1, angularDamping = 1;
  pf::Point pos;
};

struct PhysObj {
  std::vector<SimpleCollision> simpleCollisions;
  std::vector<PhysObj_Body> bodies;
  std::vector<EdJoint> joints;
  std::vector<PhysObj_Graphic> graphics;
  std::vector<std::string> instanceParams, instanceParamsDefaults;
  std::string name;
  bool displayInLibrary = false;
  std::optional<std::string> editorRenderFunctionName;
  std::optional<std::string> initFunctionName;
  std::string initFunctionParameters;
  std::string libraryClass;
  bool hasPhysics = true;
  std::string wakeFunctionName;
  std::string sfx_break, sfx_hit;
  // Without a "vellup" element every value is 0 and the lists empty.
  double player_yv_0 = 0, player_yv_1 = 0, player_xv_0 = 0, player_xv_1 = 0;
  std::int32_t player_cash_0 = 0, player_cash_1 = 0;
  // 1 to 8 links the definition to the shop item "creature1" to "creature8".
  std::int32_t upgradeIndex = 0;
  std::int32_t initialUpgradeLevel = 0;
  std::string upgradeName;
  std::int32_t matchID = 0;
  std::vector<std::string> hitSounds;

  void FromXml(pugi::xml_node element);
  static PhysObj_Graphic GetGraphic(pugi::xml_node element);
  void GetSfx(pugi::xml_node element);
  void GetGameSpecific(pugi::xml_node element);
  void CopyGameSpecificDataFrom(const PhysObj& other);

  // The value forms of the definitions.
  static pf::Point PointFromString(std::string_view text);
  static std::vector<pf::Point> PointArrayFromString(std::string_view text);
  // True for "1" or "TRUE" in any case.
  static bool BooleanFromString(std::string_view text);

  std::int32_t BodyIndexFromName(std::string_view name) const;
  std::int32_t JointIndexFromName(std::string_view name) const;
  const PhysObj_Body* BodyFromName(std::string_view name) const;

  // Editor drawing of a definition at (x, y), rotation in degrees.
  static void RenderAt(const PhysObj& def, double x, double y, double rotation, double scale,
                       pf::BitmapData& target, pf::Graphics* canvas = nullptr, bool drawShapes = false,
                       const pf::Rectangle* fillBox = nullptr, const pf::Rectangle* fitBox = nullptr,
                       const pf::ColorTransform* ct = nullptr);
  static void RenderOutline(const PhysObj& def, double x, double y, double rotation, pf::Graphics& canvas);
  static void RenderRectangle(pf::Graphics& canvas, const pf::Rectangle& r, std::uint32_t colour,
                              double width = 1, double alpha = 1);
  static void RenderLine(pf::Graphics& canvas, double x0, double y0, double x1, double y1,
                         std::uint32_t colour, double width = 1, double alpha = 1);
  static void RenderCircle(pf::Graphics& canvas, double x, double y, double radius, std::uint32_t colour,
                           double width = 1, double alpha = 1);
};

struct PhysObjs {
  std::vector<PhysObj> list;

  // One definition per "physobj" child of the document's root, in order.
  void InitFromXml(const pugi::xml_document& doc);
  // The first definition of exactly that name, or null.
  const PhysObj* FindByName(std::string_view name) const;
  PhysObj* FindByName(std::string_view name) {
    return const_cast<PhysObj*>(static_cast<const PhysObjs*>(this)->FindByName(name));
  }
  // Its position, or 0 when none has the name.
  std::int32_t FindIndexByName(std::string_view name) const;
  std::int32_t GetNum() const { return std::int32_t(list.size()); }
  const PhysObj* GetByIndex(std::int32_t i) const;
  // The debug reload of game values: definition i takes the values of the
  // new document's definition i.
  void ReloadGameSpecificDataFromXml(const pugi::xml_document& doc);
};
