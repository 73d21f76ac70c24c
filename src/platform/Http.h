#pragma once
// Web requests (libcurl's multi interface). Nothing blocks: Poll, called once
// a frame by the runtime, moves every transfer on and runs the completions of
// those that ended, on the game thread. Every request ends exactly once:
// done, failed, timed out, or cancelled (CancelAll, at the runtime's end),
// and its handle is freed then. Only http and https go out, for the request
// and for up to three redirects; TLS is verified and no cookies are kept.
// Every redirect is checked before it is followed: never from https to
// http, and to an address the request's own rule allows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf::http {

struct Response {
  bool ok = false;    // a whole 2xx reply arrived
  long status = 0;    // the HTTP status, 0 without a reply
  std::string body;   // the reply, at most Options::maxBytes
  std::string error;  // why it failed (for the trace channel)
};

struct Url;

struct Options {
  long connectTimeoutMs = 10000;
  long timeoutMs = 20000;
  std::size_t maxBytes = 256 * 1024;  // a longer reply fails
  // The rule for every address of the request, its first and each
  // redirect's; empty: any web address.
  std::function<bool(const Url&)> allowed;
};

using Id = std::uint64_t;  // 0: not started
using Done = std::function<void(const Response&)>;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The parts of an http or https address, read with libcurl's URL parser;
// ok is false for anything else, or for an address over 2 KiB.
struct Url {
  bool ok = false;
  std::string scheme, host;  // lower-cased
};
inline constexpr std::size_t kMaxUrlLength = 2048;
Url ParseWebUrl(std::string_view url);
// The host of an address of any scheme, lower-cased; "" when it has none or
// does not parse.
std::string HostOf(std::string_view url);

// Whether a request at from may follow a redirect to the address to: a web
// address, not from https to http, and one rule allows (when set); false
// with the reason.
bool MayFollow(const Url& from, std::string_view to, const std::function<bool(const Url&)>& rule,
               std::string* why);

// Whether host is domain or lies below it ("a.b.example" is within
// "b.example"; "xb.example" is not).
bool HostWithin(std::string_view host, std::string_view domain);

// name=value pairs joined by "&", both percent-encoded.
std::string FormEncode(const Fields& fields);

// Starts a request; 0 (and done never runs) when the address is not a web
// address or the request cannot be made.
Id Get(const std::string& url, Done done, const Options& options = {});
Id PostForm(const std::string& url, const Fields& fields, Done done, const Options& options = {});

// Moves the transfers on and runs the completions of those that ended;
// waits up to waitMs for activity first (tests; the frame loop waits 0).
void Poll(int waitMs = 0);
// Ends one request or all of them; their completions do not run.
void Cancel(Id id);
void CancelAll();
int Pending();
// Requests started since the program began (tests and the trace channel).
std::uint64_t Started();

}  // namespace pf::http
