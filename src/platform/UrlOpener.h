#pragma once
// The one way the program opens a link: in the player's browser, through the
// running backend (the headless one records it instead). Only http and https
// links open.
#include <string>
#include <string_view>

namespace pf {

// The link with the query added: after "?" when it has no query yet, else
// after "&", and before any "#fragment". A leading "?" or "&" of the query is
// dropped; an empty query leaves the link as it is.
std::string WithQuery(std::string_view url, std::string_view query);

// Whether the link is an http or https one with a host, free of blanks and
// control characters.
bool IsWebLink(std::string_view url);

// Opens the link with the query added. False, with a trace line, for a link
// that is not a web link, with no runtime running, or when the system
// refuses.
bool OpenUrl(std::string_view url, std::string_view query = "");

}  // namespace pf
