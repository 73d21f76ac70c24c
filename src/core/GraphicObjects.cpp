#include "core/GraphicObjects.h"

void GraphicObjects::InitOnce() {}
