#include "editor/EditMode_Road.h"

// The road mode's columns arrive with the road editor; until then it has no
// overlay to draw.
void EditMode_Road::RenderFromGame(pf::BitmapData&, double z) { SetCameraZ(z); }
