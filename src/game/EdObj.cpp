#include "game/EdObj.h"

EdObj EdObj::Clone() const {
  EdObj c;
  c.classType = classType;
  c.instanceName = instanceName;
  c.typeName = typeName;
  c.x = x;
  c.y = y;
  c.z = z;
  c.rot = rot;
  c.scale = scale;
  c.id = id;
  c.columnID = columnID;
  c.objParameters = objParameters.Clone();
  return c;
}

std::unique_ptr<EditableObjectBase> EdObj::Duplicate() const {
  auto copy = std::make_unique<EdObj>(Clone());
  CopyBaseToDuplicate(*copy);
  return copy;
}
