#pragma once
// A small pool of threads that share out numbered jobs: the scene's bands
// of rows. The calling thread takes jobs too, and waits for the rest; the
// pool's threads sleep between calls. Where the machine has one core
// everything runs on the calling thread.
#include <functional>

namespace pf {

class WorkerPool {
 public:
  // Threads that take part in a call, the calling one included: the
  // machine's cores, at most kMaxThreads.
  static constexpr int kMaxThreads = 8;
  static int Threads();
  // Sets that number (1 runs every job on the calling thread); 0 goes back
  // to the machine's. Tests and benchmarks compare.
  static void SetThreads(int n);

  // Runs job(0) .. job(count - 1), each once, in any order and on any of
  // the threads, and returns when all have run. A job must not call Run.
  static void Run(int count, const std::function<void(int)>& job);
};

}  // namespace pf
