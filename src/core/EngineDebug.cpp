#include "core/EngineDebug.h"

void EngineDebug::InitOnce() { debugMode = 0; }
bool EngineDebug::IsSet(std::int32_t bit) { return (debugMode & bit) != 0; }
void EngineDebug::StartTimer(const std::string&) {}
void EngineDebug::EndTimer(const std::string&) {}
