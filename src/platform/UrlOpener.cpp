/*
 * Builds a link, checks it and hands it to the running backend. OpenUrl joins the query first and
 * tests the joined link, so a blank brought in by the query is refused too.
 */
#include "platform/UrlOpener.h"

#include <cctype>
#include <string>

#include "platform/Runtime.h"
#include "platform/Trace.h"

namespace pf {

std::string WithQuery(std::string_view url, std::string_view query) {
  while (!query.empty() && (query.front() == '?' || query.front() == '&')) query.remove_prefix(1);
  if (query.empty()) return std::string(url);
  std::size_t hash = url.find('#');
  std::string_view head = url.substr(0, hash);
  // With no '#', find gives npos: the head then takes the whole link, but substr(npos) would
  // throw, hence the empty fragment.
  std::string_view fragment = hash == std::string_view::npos ? std::string_view() : url.substr(hash);
  std::string out(head);
  // "p?x=1#top" with "&y=2" becomes "p?x=1&y=2#top"; a head already ending in '?' or '&' gets no
  // second separator.
  if (head.find('?') == std::string_view::npos)
    out += '?';
  else if (out.back() != '?' && out.back() != '&')
    out += '&';
  out += query;
  out += fragment;
  return out;
}

bool IsWebLink(std::string_view url) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  std::size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  std::string scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  std::string_view rest = url.substr(colon + 3);
  std::size_t hostEnd = rest.find_first_of("/?#");
  if (rest.substr(0, hostEnd).empty()) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  return true;
}

bool OpenUrl(std::string_view url, std::string_view query) {
  std::string link = WithQuery(url, query);
  if (!IsWebLink(link)) {
    Trace("OpenUrl: not an http or https link: " + link);
    return false;
  }
  Runtime* runtime = Runtime::Current();
  if (!runtime) {
    Trace("OpenUrl: no runtime to open " + link);
    return false;
  }
  if (!runtime->backend().openUrl(link)) {
    Trace("OpenUrl: the system did not open " + link);
    return false;
  }
  return true;
}

}  // namespace pf
