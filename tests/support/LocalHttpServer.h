#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of web requests: it
// listens on a free port, answers from a handler in a thread of its own,
// records every request, and stops when it goes or after its lifetime.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
 public:
  struct Request {
    std::string method, target, body;
    std::map<std::string, std::string> headers;  // names lower-cased
  };
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::string location;  // a redirect's target
    bool hang = false;     // read the request, never answer
  };
  using Handler = std::function<Reply(const Request&)>;

  explicit LocalHttpServer(Handler handler, std::chrono::seconds lifetime = std::chrono::seconds(30));
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path
  std::string url(const std::string& path) const;
  std::vector<Request> requests() const;

  // A port nothing listens on (bound, then closed).
  static int ClosedPort();

 private:
  void Serve();
  void Answer(int fd);

  Handler handler_;
  std::chrono::steady_clock::time_point until_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::vector<int> hung_;
  std::thread thread_;
};

}  // namespace testing_support
