/*
 * Serves HTTP to a test over loopback from one background thread. The constructor binds a port and
 * starts that thread, which accepts a connection, reads its request, records it under the mutex,
 * calls the handler and writes the reply. Connections are answered one after another, so a slow
 * handler or client holds up the next one. Destruction sets the stop flag and joins the thread
 * before closing the descriptors the thread uses.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace testing_support {
namespace {

// Port 0 lets the system choose a free port, and getsockname reads back which one it was. Returns
// the listening descriptor, which the caller must close, or -1 with *port left as it was.
int Listen(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

const char* StatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler, std::chrono::seconds lifetime)
    : handler_(std::move(handler)), until_(std::chrono::steady_clock::now() + lifetime) {
  listenFd_ = Listen(&port_);
  // The thread starts only once port_ is set and every member is constructed. If Listen failed, no
  // thread runs and port_ stays 0.
  if (listenFd_ >= 0) thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_ = true;
  // The join comes before the closes, so Serve cannot poll a closed descriptor. It also lets hung_
  // go without a lock, as only the server thread touches it until then.
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
  for (int fd : hung_) close(fd);
}

std::string LocalHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

int LocalHttpServer::ClosedPort() {
  int port = 0;
  int fd = Listen(&port);
  if (fd >= 0) close(fd);
  return port;
}

void LocalHttpServer::Serve() {
  while (!stop_ && std::chrono::steady_clock::now() < until_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms limit is how often an idle server looks at stop_ and its lifetime again.
    if (poll(&p, 1, 50) <= 0) continue;
    int fd = accept(listenFd_, nullptr, nullptr);
    if (fd >= 0) Answer(fd);
  }
}

void LocalHttpServer::Answer(int fd) {
  std::string in;
  std::size_t headerEnd = std::string::npos;
  std::size_t want = 0;
  char buf[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    // The 4 is the length of the blank-line marker: headers ending at offset 60 with a content
    // length of 10 need 74 bytes. Without that header want stays 0 and the marker alone completes
    // the request.
    if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + want) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    in.append(buf, static_cast<std::size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
      std::string head = in.substr(0, headerEnd);
      for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
      // The search runs on a lower-cased copy, so the header matches in any case; 15 is the length
      // of "content-length:".
      if (auto at = head.find("content-length:"); at != std::string::npos)
        want = std::strtoul(head.c_str() + at + 15, nullptr, 10);
    }
  }
  Request req;
  std::size_t lineEnd = in.find("\r\n");
  std::string first = in.substr(0, lineEnd);
  std::size_t s1 = first.find(' '), s2 = first.rfind(' ');
  // "GET /a?b=1 HTTP/1.1" has its outer spaces at 3 and 10, giving the six characters of the
  // target between them. With fewer than two spaces, method and target stay empty.
  if (s1 != std::string::npos && s2 > s1) {
    req.method = first.substr(0, s1);
    req.target = first.substr(s1 + 1, s2 - s1 - 1);
  }
  std::size_t pos = lineEnd == std::string::npos ? in.size() : lineEnd + 2;
  while (headerEnd != std::string::npos && pos < headerEnd) {
    std::size_t end = in.find("\r\n", pos);
    std::string line = in.substr(pos, end - pos);
    if (auto colon = line.find(':'); colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      std::size_t v = line.find_first_not_of(' ', colon + 1);
      // A repeated header keeps its last value.
      req.headers[name] = v == std::string::npos ? "" : line.substr(v);
    }
    pos = end + 2;
  }
  if (headerEnd != std::string::npos) req.body = in.substr(headerEnd + 4);
  {
    // The lock is released before the handler runs, so a handler may itself call requests() and
    // will find this request there.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(req);
  }
  Reply reply = handler_(req);
  if (reply.hang) {
    // Kept open until destruction, so the client goes on waiting instead of seeing the connection
    // close.
    hung_.push_back(fd);
    return;
  }
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + StatusText(reply.status) +
                    "\r\nContent-Type: " + reply.contentType +
                    "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
  if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
  out += "\r\n" + reply.body;
  std::size_t sent = 0;
  while (sent < out.size()) {
    // One write may take only part of the reply, so the loop carries on from what was sent.
    ssize_t n = write(fd, out.data() + sent, out.size() - sent);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace testing_support
