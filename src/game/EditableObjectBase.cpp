/*
 * Supplies what the level records share: a default layer, lookups that read the parameters afresh
 * on each call, and the base part of duplication.
 */
#include "game/EditableObjectBase.h"

#include "core/Num.h"
#include "game/PolyMaterials.h"

EditableObjectBase::EditableObjectBase() { objParameters.Add("editor_layer", "1"); }

const PolyMaterial* EditableObjectBase::GetCurrentPolyMaterial() const {
  const ObjParameter* p = objParameters.Find("line_material");
  return p ? PolyMaterials::GetByName(p->value) : nullptr;
}

std::int32_t EditableObjectBase::GetCurrentLayer() const {
  if (objParameters.GetParam("editor_layer").empty()) return 0;
  // "3" gives layer 2; there is no lower clamp, so "0" gives -1.
  return ToInt32(double(objParameters.GetValueInt("editor_layer")) - 1);
}

void EditableObjectBase::CopyBaseToDuplicate(EditableObjectBase& copy) const {
  copy.id = "";
  copy.objParameters = objParameters.Clone();
  copy.xoff = xoff;
  copy.yoff = yoff;
  copy.switchName = switchName;
  copy.classType = classType;
}
