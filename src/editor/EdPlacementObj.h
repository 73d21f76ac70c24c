#pragma once
// A stamp: an object type chosen for placing, with where it is shown, its
// turn, its scale and the parameters a placed copy receives. The adjust
// mode makes one with P; the library hands one to the road mode.
#include <optional>
#include <string>

#include "core/ObjParameters.h"

class EdPlacementObj {
 public:
  explicit EdPlacementObj(std::string typeName = "", const ObjParameters* params = nullptr)
      : typeName(std::move(typeName)) {
    if (params) objParameters = params->Clone();
  }

  std::string typeName;
  double xpos = 0, ypos = 0;
  double xoff = 0, yoff = 0;  // added where it is drawn
  double rot = 0;             // degrees
  double scale = 1;
  double objChangeValue = 0.5;
  std::optional<ObjParameters> objParameters;
};
