/*
 * Runs web requests on one libcurl multi handle, which a function-local Multi owns together with a
 * map of the transfers under way. Start checks the address, sets up an easy handle and files the
 * transfer under its id; Poll later collects the finished ones, sends redirects round again
 * through FollowRedirect and hands the rest to their completions. A transfer leaves the map only
 * after Multi::Free has released its handle. The shared state has no lock, so starting, polling
 * and cancelling belong on one thread.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/Trace.h"

namespace pf::http {
namespace {

// One request and what libcurl points into while it runs. It lives on the heap because the easy
// handle keeps its raw address for Write and Poll. It has no destructor, so Multi::Free must run
// before it is dropped.
struct Transfer {
  Id id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // libcurl does not copy the data given as POSTFIELDS, so the body must stay here unchanged while
  // the easy handle may send it.
  std::string postBody;
  bool post = false;
  std::size_t maxBytes = 0;
  bool tooLong = false;
  Response response;
  Done done;
  std::function<bool(const Url&)> allowed;
  Url at;        // the address asked now
  int hops = 0;  // redirects followed
};

constexpr int kMaxRedirects = 3;

struct Multi {
  CURLM* handle = nullptr;
  std::map<Id, std::unique_ptr<Transfer>> transfers;
  Id nextId = 1;
  std::uint64_t started = 0;

  Multi() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    handle = curl_multi_init();
  }
  // Transfers still under way are dropped without running their completions; their easy handles go
  // before the multi handle they are attached to.
  ~Multi() {
    for (auto& [id, t] : transfers) Free(*t);
    transfers.clear();
    if (handle) curl_multi_cleanup(handle);
  }
  // Detaches the easy handle before cleaning it up, as libcurl requires, and releases the header
  // list last because the handle refers to it. Both pointers become null, so a second call does
  // nothing.
  void Free(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(handle, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers) curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }
};

Multi& M() {
  static Multi multi;
  return multi;
}

// libcurl delivers the body in pieces, and the total is checked before appending. With a limit of
// 262144 and 262000 bytes held, a piece of 200 would make 262200 and is refused whole.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->response.body.size() + n > t->maxBytes) {
    t->tooLong = true;
    return 0;  // ends the transfer with a write error
  }
  t->response.body.append(data, n);
  return n;
}

Id Start(const std::string& url, const std::string* form, Done done, const Options& options) {
  Url parsed = ParseWebUrl(url);
  Multi& m = M();
  if (!parsed.ok || !m.handle) {
    Trace("http: not a web address, no request");
    return 0;
  }
  if (options.allowed && !options.allowed(parsed)) {
    Trace("http: " + parsed.host + " is not allowed, no request");
    return 0;
  }
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) return 0;
  t->id = m.nextId++;
  t->maxBytes = options.maxBytes;
  t->done = std::move(done);
  t->allowed = options.allowed;
  t->at = parsed;
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, each checked first (see Poll).
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Each redirect runs as a new transfer, so both time limits count afresh for every hop.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.timeoutMs);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Turns down a reply early when its announced length is over the limit; Write catches one that
  // announces no length.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  // Lets Poll find this Transfer from the easy handle in a libcurl message.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (form) {
    t->postBody = *form;
    t->post = true;
    t->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->postBody.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
  }
  if (curl_multi_add_handle(m.handle, e) != CURLM_OK) {
    // Dropping the unique_ptr alone would leak the easy handle and the header list.
    m.Free(*t);
    return 0;
  }
  // The host only: queries and bodies may carry what the player typed.
  Trace("http: " + std::string(form ? "POST " : "GET ") + parsed.host);
  Id id = t->id;
  // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl stay
  // valid. The id was read first because t is null afterwards.
  m.transfers.emplace(id, std::move(t));
  m.started++;
  return id;
}

// Other 3xx replies, such as 304, are not followed and end the request as a failed status.
bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Sends the transfer on to the redirect it got; false, with the reason in
// the response, when it may not go or cannot.
bool FollowRedirect(Multi& m, Transfer& t) {
  char* location = nullptr;
  // With FOLLOWLOCATION off, libcurl gives here the address it would have gone to, already made
  // absolute.
  curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
  if (!location) return false;  // no address to go to: the reply stands
  // Copied because the string belongs to the easy handle, which is about to be set up again.
  std::string to(location);
  std::string why;
  // Redirects one to three find hops at 0, 1 and 2 and go on; a fourth finds 3 and is refused.
  if (t.hops >= kMaxRedirects) {
    t.response.error = "more than " + std::to_string(kMaxRedirects) + " redirects";
    return false;
  }
  if (!MayFollow(t.at, to, t.allowed, &why)) {
    t.response.error = "redirect refused: " + why;
    return false;
  }
  // A finished easy handle must leave the multi handle and be added again before it runs another
  // transfer.
  curl_multi_remove_handle(m.handle, t.easy);
  t.hops++;
  t.at = ParseWebUrl(to);
  // Drops the redirect's own body, so that maxBytes measures only the next reply.
  t.response = Response{};
  t.tooLong = false;
  curl_easy_setopt(t.easy, CURLOPT_URL, to.c_str());
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  // As browsers do: a form sent on by 301, 302 or 303 becomes a plain GET.
  if (t.post && status != 307 && status != 308) {
    // Stays false for later hops: a form turned into a GET by a 303 is not posted again after a
    // following 307.
    t.post = false;
    curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
  }
  if (curl_multi_add_handle(m.handle, t.easy) != CURLM_OK) {
    t.response.error = "cannot follow the redirect";
    return false;
  }
  Trace("http: redirected to " + t.at.host);
  return true;
}

}  // namespace

bool MayFollow(const Url& from, std::string_view to, const std::function<bool(const Url&)>& rule,
               std::string* why) {
  Url next = ParseWebUrl(to);
  auto no = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!next.ok) return no("not a web address");
  // Going from http up to https is fine; only the way down is refused.
  if (from.scheme == "https" && next.scheme != "https") return no("from https to " + next.scheme);
  if (rule && !rule(next)) return no(next.host + " is not allowed");
  return true;
}

Url ParseWebUrl(std::string_view url) {
  Url out;
  if (url.empty() || url.size() > kMaxUrlLength) return out;
  CURLU* h = curl_url();
  if (!h) return out;
  std::string text(url);
  // Without flags libcurl guesses no scheme, so a bare "example.com" fails to parse and ok stays
  // false.
  if (curl_url_set(h, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(h, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      out.scheme = scheme;
      out.host = host;
      // Lower case lets the scheme tests and the callers' host rules compare exactly. The cast
      // matters because tolower is undefined for negative char values.
      for (char& c : out.scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : out.host) c = char(std::tolower(static_cast<unsigned char>(c)));
      out.ok = (out.scheme == "http" || out.scheme == "https") && !out.host.empty();
    }
    // curl_free accepts null, so this also holds when only one part, or neither, was read.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(h);
  return out;
}

std::string HostOf(std::string_view url) {
  std::string host;
  CURLU* h = curl_url();
  if (!h) return host;
  std::string text(url);
  char* raw = nullptr;
  if (curl_url_set(h, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
      curl_url_get(h, CURLUPART_HOST, &raw, 0) == CURLUE_OK && raw)
    host = raw;
  curl_free(raw);
  curl_url_cleanup(h);
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

bool HostWithin(std::string_view host, std::string_view domain) {
  if (domain.empty() || host.size() < domain.size()) return false;
  if (host == domain) return true;
  // The character before the suffix must be a dot. For "a.b.example" (11) and "b.example" (9) it
  // is index 1, a dot; for "xb.example" (10) it is index 0, an x.
  return host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

std::string FormEncode(const Fields& fields) {
  auto encode = [](const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes above 127 give table indexes 0 to 15. A space, 0x20, becomes "%20".
    for (unsigned char c : s) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
        out += char(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  std::string out;
  for (auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += encode(name) + "=" + encode(value);
  }
  return out;
}

Id Get(const std::string& url, Done done, const Options& options) {
  return Start(url, nullptr, std::move(done), options);
}

Id PostForm(const std::string& url, const Fields& fields, Done done, const Options& options) {
  std::string body = FormEncode(fields);
  // Start copies the body into the Transfer, so this local may end here.
  return Start(url, &body, std::move(done), options);
}

void Poll(int waitMs) {
  Multi& m = M();
  if (!m.handle || m.transfers.empty()) return;
  int running = 0;
  curl_multi_perform(m.handle, &running);
  // The wait is skipped when the first perform already finished everything.
  if (waitMs > 0 && running > 0) {
    curl_multi_poll(m.handle, nullptr, 0, waitMs, nullptr);
    curl_multi_perform(m.handle, &running);
  }
  // Completions may start new requests or cancel others: take the ended
  // ones out first, then run them.
  std::vector<std::unique_ptr<Transfer>> ended;
  // Held back until the message queue is read, since following one removes and adds handles on the
  // multi handle being read.
  std::vector<Transfer*> redirected;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    // Copied now because msg is no longer valid once Free removes the handle.
    CURLcode code = msg->data.result;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->response.status);
    if (code == CURLE_OK && IsRedirect(t->response.status)) redirected.push_back(t);
    if (code == CURLE_OK && IsRedirect(t->response.status)) continue;
    t->response.ok = code == CURLE_OK && t->response.status >= 200 && t->response.status < 300;
    if (code != CURLE_OK)
      t->response.error = t->tooLong ? std::string("reply too long") : std::string(curl_easy_strerror(code));
    else if (!t->response.ok)
      t->response.error = "status " + std::to_string(t->response.status);
    auto it = m.transfers.find(t->id);
    if (it == m.transfers.end()) continue;
    m.Free(*it->second);
    ended.push_back(std::move(it->second));
    m.transfers.erase(it);
  }
  // A redirect goes on, or ends its request with the reply it got.
  for (Transfer* t : redirected) {
    if (FollowRedirect(m, *t)) continue;
    // Read again because FollowRedirect may have emptied the response before it failed.
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    t->response.status = status;
    t->response.ok = false;
    if (t->response.error.empty()) t->response.error = "status " + std::to_string(status);
    auto it = m.transfers.find(t->id);
    if (it == m.transfers.end()) continue;
    m.Free(*it->second);
    ended.push_back(std::move(it->second));
    m.transfers.erase(it);
  }
  // These are out of the map and their handles freed, so a completion may call Get, Cancel or
  // Pending; Pending no longer counts them.
  for (auto& t : ended) {
    if (!t->response.ok) Trace("http: failed: " + t->response.error);
    if (t->done) t->done(t->response);
  }
}

// An id that is 0, unknown or already ended finds nothing and is ignored.
void Cancel(Id id) {
  Multi& m = M();
  auto it = m.transfers.find(id);
  if (it == m.transfers.end()) return;
  m.Free(*it->second);
  m.transfers.erase(it);
}

void CancelAll() {
  Multi& m = M();
  for (auto& [id, t] : m.transfers) m.Free(*t);
  m.transfers.clear();
}

int Pending() { return static_cast<int>(M().transfers.size()); }

// Counts a request once, when libcurl takes it; redirects add nothing.
std::uint64_t Started() { return M().started; }

}  // namespace pf::http
