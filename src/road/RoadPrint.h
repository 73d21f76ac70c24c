#pragma once
// A look at a road without a run: builds the first road element of an XML
// file for one lap and prints it segment by segment.
#include <ostream>
#include <string>

// 0 when printed; 1 (with a message on err) when the file does not parse or
// holds no road element.
int PrintRoad(const std::string& path, std::ostream& out, std::ostream& err);
