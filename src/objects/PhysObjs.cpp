/*
 * Turns the "physobj" elements of the objects data into a list of definitions, answers lookups in
 * that list and draws definitions for the editor. Loading runs from PhysObjs::InitFromXml through
 * PhysObj::FromXml, which hands the child elements to their readers and turns the polygons once
 * the whole element is read. Meanwhile g_reading points at the definition's name, so that the
 * number helpers can say in a trace line where a bad value sits. Lookups and drawing work on the
 * finished data and leave it unchanged. A reload of game values parses a second library and copies
 * some fields across.
 */
#include "objects/PhysObjs.h"

#include <cmath>

#include "core/DisplayObj.h"
#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "platform/Graphics.h"
#include "platform/Trace.h"

namespace {

std::string Text(pugi::xml_node n, const char* attr, std::string_view def = "") {
  return XmlHelper::GetAttrString(n.attribute(attr), def);
}

// The definition being read, for the trace lines of its values.
const std::string* g_reading = nullptr;

std::string Reading() { return g_reading ? *g_reading : std::string("(a graphic read alone)"); }

// A number, which may name a constant ("%name"); a name no constant has
// reads as not-a-number, with a trace line.
double Number(pugi::xml_node n, const char* attr, double def = 0) {
  pugi::xml_attribute a = n.attribute(attr);
  std::string_view text = a ? a.value() : "";
  // For "%speed" the key looked up is "speed". The test only writes the trace line; the value
  // still comes from GetAttrNumber below.
  if (text.starts_with('%') && !ExternalData::constants.contains(text.substr(1)))
    pf::Trace("objects data: " + Reading() + ": " + n.name() + " " + attr +
              " names no constant: " + std::string(text));
  return XmlHelper::GetAttrNumber(a, def);
}

// A number without "%" constants; 0 when missing.
double Plain(pugi::xml_node n, const char* attr) {
  pugi::xml_attribute a = n.attribute(attr);
  return a ? Num::Parse(a.value()) : 0;
}

// A missing flag reads as false, whatever default the struct field has.
bool BodyFlag(pugi::xml_node n, const char* attr) {
  pugi::xml_attribute a = n.attribute(attr);
  return a && PhysObj::BooleanFromString(a.value());
}

// The first two comma-separated values as plain numbers.
std::pair<double, double> Pair(pugi::xml_node n, const char* attr, std::string_view def) {
  std::string text = Text(n, attr, def);
  auto pieces = Utils::Split(text, ',');
  double a = Num::Parse(pieces[0]);
  // A single value such as "5" gives {5, 0}, and pieces after the second are dropped.
  double b = pieces.size() > 1 ? Num::Parse(pieces[1]) : 0;
  return {a, b};
}

}  // namespace

// ------------------------------------------------------------ value forms

pf::Point PhysObj::PointFromString(std::string_view text) {
  auto pieces = Utils::Split(text, ',');
  // Only exactly two values count: "3" and "1,2,3" both give the origin, where Pair would give {3,
  // 0} and {1, 2}.
  if (pieces.size() != 2) return {0, 0};
  return {Num::Parse(pieces[0]), Num::Parse(pieces[1])};
}

std::vector<pf::Point> PhysObj::PointArrayFromString(std::string_view text) {
  return Utils::PointArrayFromString(text);
}

bool PhysObj::BooleanFromString(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper == "1" || upper == "TRUE";
}

// ------------------------------------------------------------ reading

void PhysObj_Shape::Caclulate() {
  if (type != Type_Poly) return;
  double cs = std::cos(poly_rot), sn = std::sin(poly_rot);
  // Turns the points in place, so a second call would turn them again; FromXml makes one call per
  // freshly read shape. With poly_rot at 90 degrees, (1, 0) becomes (0, 1). The braces build the
  // new point from the old x and y before it is stored.
  for (pf::Point& p : poly_points) p = {p.x * cs - p.y * sn, p.x * sn + p.y * cs};
}

PhysObj_Graphic PhysObj::GetGraphic(pugi::xml_node e) {
  PhysObj_Graphic g;
  g.graphicName = Text(e, "clip");
  // The data counts frames from 1: "3" is stored as 2. A missing frame gives -1, which Calculate
  // raises to 0 at the end. Subtracting in double keeps the lowest integer from overflowing.
  g.frame = ToInt32(double(XmlHelper::GetAttrInt(e.attribute("frame"), 0)) - 1);
  g.offset = PointFromString(Text(e, "pos"));
  g.zoffset = Number(e, "zoffset", 0);
  g.hasShadow = XmlHelper::GetAttrBoolean(e.attribute("shadow"), true);
  g.rot = Number(e, "rot", 0);
  g.scale = Number(e, "scale", 1);
  g.goInitFuntion = Text(e, "gameobjfunction");
  g.goInitFuntionVarString = Text(e, "gameobjvars");
  g.Calculate();
  return g;
}

void PhysObj::GetSfx(pugi::xml_node e) {
  sfx_break = e ? Text(e, "broken") : "";
  sfx_hit = e ? Text(e, "hit") : "";
}

void PhysObj::GetGameSpecific(pugi::xml_node e) {
  if (!e) {
    // What a hit on such an object gives: nothing.
    pf::Trace("objects data: " + Reading() + " has no vellup: its game values are 0");
    player_yv_0 = player_yv_1 = player_xv_0 = player_xv_1 = 0;
    player_cash_0 = player_cash_1 = 0;
    upgradeIndex = initialUpgradeLevel = matchID = 0;
    upgradeName.clear();
    hitSounds.clear();
    return;
  }
  upgradeName = Text(e, "name");
  matchID = XmlHelper::GetAttrInt(e.attribute("match_id"), 0);
  std::tie(player_yv_0, player_yv_1) = Pair(e, "player_yv", "0,0");
  std::tie(player_xv_0, player_xv_1) = Pair(e, "player_xv", "0,0");
  auto [c0, c1] = Pair(e, "cash", "0,0");
  player_cash_0 = ToInt32(c0);
  player_cash_1 = ToInt32(c1);
  hitSounds.clear();
  std::string sounds = Text(e, "hitsounds");
  for (std::string_view s : Utils::Split(sounds, ',')) hitSounds.emplace_back(s);
  auto [u0, u1] = Pair(e, "upgrade", "0,0");
  upgradeIndex = ToInt32(u0);
  initialUpgradeLevel = ToInt32(u1);
  pf::Trace(upgradeName + " " + std::to_string(upgradeIndex) + " " + std::to_string(initialUpgradeLevel));
}

namespace {

SimpleCollision ReadCollision(pugi::xml_node e) {
  SimpleCollision c;
  c.FromXML(e);
  return c;
}

PhysObj_Shape ReadShape(pugi::xml_node e) {
  PhysObj_Shape s;
  s.name = Text(e, "name");
  // The category and mask are written as a pair and read as a point: "2,6" gives category 2 and
  // mask 6. Anything but two values leaves both 0, because PointFromString falls back to the
  // origin.
  pf::Point col = PhysObj::PointFromString(Text(e, "col"));
  s.collisionCategory = ToInt32(col.x);
  s.collisionMask = ToInt32(col.y);
  s.materialName = Text(e, "material");
  s.density = Number(e, "density", 0);
  s.friction = Number(e, "friction", 0);
  s.restitution = Number(e, "restitution", 0);
  std::string type = Text(e, "type");
  if (type == "circle") {
    s.type = PhysObj_Shape::Type_Circle;
    s.circle_pos = PhysObj::PointFromString(Text(e, "pos"));
    s.circle_radius = Number(e, "radius", 0);
  } else if (type == "poly") {
    s.type = PhysObj_Shape::Type_Poly;
    s.poly_points = PhysObj::PointArrayFromString(Text(e, "vertices"));
    s.poly_rot = Utils::DegToRad(Number(e, "rot", 0));
  }
  return s;
}

PhysObj_Body ReadBody(pugi::xml_node e) {
  PhysObj_Body b;
  b.name = Text(e, "name");
  // BodyFlag gives false for a missing attribute, so a body read here is fixed only when the data
  // says so, although the struct itself starts with true.
  b.fixed = BodyFlag(e, "fixed");
  b.sensor = BodyFlag(e, "sensor");
  b.linearDamping = 0;
  b.angularDamping = 0;
  b.pos = PhysObj::PointFromString(Text(e, "pos"));
  for (pugi::xml_node g : e.children("graphic")) b.graphics.push_back(PhysObj::GetGraphic(g));
  for (pugi::xml_node s : e.children("shape")) b.shapes.push_back(ReadShape(s));
  return b;
}

EdJoint ReadJoint(pugi::xml_node e) {
  EdJoint j;
  j.name = Text(e, "name");
  j.obj0Name = Text(e, "body0");
  j.obj1Name = Text(e, "body1");
  std::string type = Text(e, "type");
  if (type == "rev") {
    j.SetType(EdJoint::Type_Rev);
    j.rev_pos = PhysObj::PointFromString(Text(e, "pos"));
    j.rev_enableLimit = BodyFlag(e, "enablelimit");
    j.rev_lowerAngle = Utils::DegToRad(Number(e, "lowerangle", 0));
    j.rev_upperAngle = Utils::DegToRad(Number(e, "upperangle", 0));
    j.rev_enableMotor = BodyFlag(e, "enablemotor");
    j.rev_motorSpeed = Plain(e, "motorspeed");
    j.rev_maxMotorTorque = Plain(e, "maxmotortorque");
  } else if (type == "distance") {
    j.SetType(EdJoint::Type_Distance);
    j.dist_pos0 = PhysObj::PointFromString(Text(e, "pos"));
    j.dist_pos1 = PhysObj::PointFromString(Text(e, "pos1"));
  } else if (type == "mouse") {
    j.SetType(EdJoint::Type_Mouse);
  } else if (type == "prismatic") {
    j.SetType(EdJoint::Type_Prismatic);
    j.prism_pos = PhysObj::PointFromString(Text(e, "pos"));
    j.prism_enableLimit = BodyFlag(e, "enablelimit");
    j.prism_enableMotor = BodyFlag(e, "enablemotor");
    j.prism_lowerTranslation = Plain(e, "lowertranslation");
    j.prism_upperTranslation = Plain(e, "uppertranslation");
    j.prism_motorSpeed = Plain(e, "motorspeed");
    j.prism_maxMotorForce = Plain(e, "maxmotorforce");
    // Shifted by a quarter turn and kept in degrees: "90" is stored as 0, and a missing attribute
    // as -90.
    j.prism_axisangle = Plain(e, "axisangle") - 90;
  }
  return j;
}

}  // namespace

void PhysObj::FromXml(pugi::xml_node e) {
  name = Text(e, "name");
  // Points into this object, so the name has to be read first, and the pointer has to be cleared
  // before the object can move, as it may when the list grows for the next definition.
  g_reading = &name;
  simpleCollisions.clear();
  bodies.clear();
  joints.clear();
  graphics.clear();
  instanceParams.clear();
  instanceParamsDefaults.clear();

  displayInLibrary = XmlHelper::GetAttrBoolean(e.attribute("inlibrary"), false);
  initFunctionName = e.attribute("initfunction") ? std::optional(Text(e, "initfunction")) : std::nullopt;
  editorRenderFunctionName =
      e.attribute("editorrender") ? std::optional(Text(e, "editorrender")) : std::nullopt;
  initFunctionParameters = Text(e, "initparams");
  libraryClass = Text(e, "libclass");
  hasPhysics = XmlHelper::GetAttrBoolean(e.attribute("hasphysics"), true);
  wakeFunctionName = Text(e, "wakefunction");

  GetSfx(e.child("sfx"));
  GetGameSpecific(e.child("vellup"));

  for (pugi::xml_node p : e.children("parameter")) {
    // The two lists stay parallel: entry i of one belongs to entry i of the other. A missing
    // default is stored as an empty string so that they do not shift.
    instanceParams.push_back(Text(p, "name"));
    instanceParamsDefaults.push_back(Text(p, "default"));
  }
  for (pugi::xml_node c : e.children("collision")) simpleCollisions.push_back(ReadCollision(c));
  for (pugi::xml_node g : e.children("graphic")) graphics.push_back(GetGraphic(g));
  for (pugi::xml_node b : e.children("body")) bodies.push_back(ReadBody(b));
  for (pugi::xml_node j : e.children("joint")) joints.push_back(ReadJoint(j));
  for (PhysObj_Body& b : bodies)
    for (PhysObj_Shape& s : b.shapes) s.Caclulate();
  g_reading = nullptr;
}

// Copies the fields that GetGameSpecific fills and no others, so bodies, graphics, name and
// functions stay as they were. A field added to that reader has to be added here too, or a reload
// will miss it.
void PhysObj::CopyGameSpecificDataFrom(const PhysObj& o) {
  player_yv_0 = o.player_yv_0;
  player_yv_1 = o.player_yv_1;
  player_xv_0 = o.player_xv_0;
  player_xv_1 = o.player_xv_1;
  player_cash_0 = o.player_cash_0;
  player_cash_1 = o.player_cash_1;
  upgradeIndex = o.upgradeIndex;
  upgradeName = o.upgradeName;
  initialUpgradeLevel = o.initialUpgradeLevel;
  matchID = o.matchID;
  hitSounds = o.hitSounds;
}

// 0 stands both for the first body and for no match; BodyFromName tells the two apart by returning
// null.
std::int32_t PhysObj::BodyIndexFromName(std::string_view n) const {
  for (std::size_t i = 0; i < bodies.size(); i++)
    if (bodies[i].name == n) return std::int32_t(i);
  return 0;
}

std::int32_t PhysObj::JointIndexFromName(std::string_view n) const {
  for (std::size_t i = 0; i < joints.size(); i++)
    if (joints[i].name == n) return std::int32_t(i);
  return 0;
}

const PhysObj_Body* PhysObj::BodyFromName(std::string_view n) const {
  for (const PhysObj_Body& b : bodies)
    if (b.name == n) return &b;
  return nullptr;
}

// ------------------------------------------------------------ editor drawing

void PhysObj::RenderAt(const PhysObj& def, double x, double y, double rotation, double scale,
                       pf::BitmapData& target, pf::Graphics* canvas, bool drawShapes,
                       const pf::Rectangle* fillBox, const pf::Rectangle* fitBox,
                       const pf::ColorTransform* ct) {
  if (scale == 0 || !std::isfinite(scale)) return;  // nothing to draw, and no singular transform
  struct Entry {
    const PhysObj_Graphic* g;
    pf::Point body;
  };
  // Gathered in drawing order: the graphics of the bodies first, each with its body's position,
  // then the definition's own ones, which land on top where they overlap.
  std::vector<Entry> list;
  for (const PhysObj_Body& b : def.bodies)
    for (const PhysObj_Graphic& g : b.graphics) list.push_back({&g, b.pos});
  for (const PhysObj_Graphic& g : def.graphics) list.push_back({&g, {0, 0}});

  double fitScale = 1;
  for (const Entry& e : list) {
    // Reset for each graphic. The value left by the last one is used for the shapes after the
    // loop, which is why it is declared outside.
    fitScale = 1;
    DisplayObj* dobj = GraphicObjects::GetDisplayObjByName(e.g->graphicName);
    // Skips a graphic that is unknown, has too few frames or has no bitmap for the frame; the
    // others are still drawn. Negative frames are not tested, since GetGraphic has Calculate raise
    // them to 0.
    if (!dobj || e.g->frame >= dobj->GetNumFrames() || !dobj->GetBitmapData(e.g->frame)) continue;
    const std::int32_t f = e.g->frame;
    double w = dobj->GetWidth(f), h = dobj->GetHeight(f);
    // The box draws place the bitmap's top-left corner; the cached frame's
    // offsets turn that into its registration point.
    auto drawTopLeft = [&](double left, double top, double s) {
      dobj->RenderAtRotScaled(f, target, left - dobj->GetXOffset(f) * s, top - dobj->GetYOffset(f) * s, s, 0,
                              ct, true);
    };
    if (fitBox) {
      // Centres the bitmap on (x, y) and shrinks it to fit, but never enlarges it. A 200 by 100
      // bitmap in a 50 by 50 box gets min(0.25, 0.5) = 0.25 and is drawn 50 by 25. When both boxes
      // are given, this one wins.
      double s = std::min(fitBox->width / w, fitBox->height / h);
      if (s > 1) s = 1;
      fitScale = s;
      drawTopLeft(x - w * s / 2 + e.body.x, y - h * s / 2 + e.body.y, s);
    } else if (fillBox) {
      // Here the bitmap may grow, and it starts at the box's top-left corner instead of being
      // centred: 20 by 10 in a box of 100 by 100 gets min(5, 10) = 5 and is drawn 100 by 50 from
      // (x - 50, y - 50).
      double s = std::min(fillBox->width / w, fillBox->height / h);
      drawTopLeft(x - fillBox->width / 2 + e.body.x, y - fillBox->height / 2 + e.body.y, s);
    } else {
      pf::Point p{e.g->offset.x + e.body.x, e.g->offset.y + e.body.y};
      double angle = Utils::DegToRad(rotation + e.g->rot);
      if (scale != 1 || angle != 0 || ct) {
        double r = Utils::DegToRad(rotation), cs = std::cos(r), sn = std::sin(r);
        // The definition's rotation swings the graphic's offset about (x, y); the graphic's own
        // rot goes only into angle.
        pf::Point t{p.x * cs - p.y * sn, p.x * sn + p.y * cs};
        dobj->RenderAtRotScaled(f, target, x + t.x, y + t.y, scale, angle, ct, false);
      } else {
        dobj->RenderAt(f, target, x + p.x, y + p.y);
      }
    }
  }

  if (!drawShapes || !canvas) return;
  double r = Utils::DegToRad(rotation), cs = std::cos(r), sn = std::sin(r);
  for (const PhysObj_Body& b : def.bodies)
    for (const PhysObj_Shape& s : b.shapes) {
      if (s.type == PhysObj_Shape::Type_Circle) {
        RenderCircle(*canvas, x + s.circle_pos.x + b.pos.x, y + s.circle_pos.y + b.pos.y,
                     s.circle_radius * fitScale, 0xFFFFFF, 2);
        continue;
      }
      // A corner is turned, then scaled, then moved. The shape's own poly_rot is already in the
      // points, so only the definition's rotation is applied.
      auto at = [&](const pf::Point& v) {
        pf::Point t{v.x * cs - v.y * sn, v.x * sn + v.y * cs};
        return pf::Point{t.x * scale * fitScale + x, t.y * scale * fitScale + y};
      };
      for (std::size_t i = 0; i < s.poly_points.size(); i++) {
        // The remainder closes the outline: with 4 points, the last round joins point 3 to point
        // 0. An empty polygon never gets here, so there is no division by zero.
        pf::Point a = at(s.poly_points[i]), c = at(s.poly_points[(i + 1) % s.poly_points.size()]);
        RenderLine(*canvas, a.x, a.y, c.x, c.y, 0xFFFFFF, 2, 0.5);
      }
    }
}

void PhysObj::RenderOutline(const PhysObj& def, double x, double y, double, pf::Graphics& canvas) {
  auto outline = [&](const PhysObj_Graphic& g) {
    DisplayObj* dobj = GraphicObjects::GetDisplayObjByName(g.graphicName);
    if (!dobj || g.frame >= dobj->GetNumFrames()) return;
    RenderRectangle(
        canvas,
        {x + g.offset.x, y + g.offset.y, double(dobj->GetWidth(g.frame)), double(dobj->GetHeight(g.frame))},
        0xFF6080, 2);
  };
  for (const PhysObj_Body& b : def.bodies)
    for (const PhysObj_Graphic& g : b.graphics) outline(g);
  for (const PhysObj_Graphic& g : def.graphics) outline(g);
}

void PhysObj::RenderRectangle(pf::Graphics& canvas, const pf::Rectangle& r, std::uint32_t colour,
                              double width, double alpha) {
  RenderLine(canvas, r.x, r.y, r.right(), r.y, colour, width, alpha);
  RenderLine(canvas, r.x, r.bottom(), r.right(), r.bottom(), colour, width, alpha);
  RenderLine(canvas, r.x, r.y, r.x, r.bottom(), colour, width, alpha);
  RenderLine(canvas, r.right(), r.y, r.right(), r.bottom(), colour, width, alpha);
}

void PhysObj::RenderLine(pf::Graphics& canvas, double x0, double y0, double x1, double y1,
                         std::uint32_t colour, double width, double alpha) {
  canvas.lineStyle(width, colour, alpha);
  canvas.moveTo(x0, y0);
  canvas.lineTo(x1, y1);
}

void PhysObj::RenderCircle(pf::Graphics& canvas, double x, double y, double radius, std::uint32_t colour,
                           double width, double alpha) {
  canvas.lineStyle(width, colour, alpha);
  canvas.drawCircle(x, y, radius);
}

// ------------------------------------------------------------ library

void PhysObjs::InitFromXml(const pugi::xml_document& doc) {
  // Ends the life of the old definitions, and with them the use of pointers handed out by
  // FindByName and GetByIndex.
  list.clear();
  for (pugi::xml_node n : doc.document_element().children("physobj")) list.emplace_back().FromXml(n);
}

const PhysObj* PhysObjs::FindByName(std::string_view name) const {
  for (const PhysObj& d : list)
    if (d.name == name) return &d;
  return nullptr;
}

std::int32_t PhysObjs::FindIndexByName(std::string_view name) const {
  for (std::size_t i = 0; i < list.size(); i++)
    if (list[i].name == name) return std::int32_t(i);
  return 0;
}

const PhysObj* PhysObjs::GetByIndex(std::int32_t i) const {
  if (i < 0 || std::size_t(i) >= list.size()) return nullptr;
  return &list[i];
}

void PhysObjs::ReloadGameSpecificDataFromXml(const pugi::xml_document& doc) {
  PhysObjs fresh;
  fresh.InitFromXml(doc);
  // Matched by position, not by name: with 5 definitions here and 3 in the new document, the first
  // 3 are updated and 2 keep their values. The list is neither resized nor replaced, so pointers
  // to definitions stay valid.
  for (std::size_t i = 0; i < list.size() && i < fresh.list.size(); i++)
    list[i].CopyGameSpecificDataFrom(fresh.list[i]);
}
