#include "platform/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace pf {
namespace {

int MachineThreads() {
  unsigned n = std::thread::hardware_concurrency();
  return std::clamp(int(n), 1, WorkerPool::kMaxThreads);
}

class Pool {
 public:
  ~Pool() { resize(0); }

  int threads() const { return int(workers_.size()) + 1; }

  // Keeps n - 1 threads besides the caller's.
  void resize(int helpers) {
    if (helpers == int(workers_.size())) return;
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    workers_.clear();  // joins
    quit_ = false;
    for (int i = 0; i < helpers; i++) workers_.emplace_back([this] { work(); });
  }

  void run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
      for (int i = 0; i < count; i++) job(i);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      job_ = &job;
      count_ = count;
      next_.store(0, std::memory_order_relaxed);
      busy_ = int(workers_.size());
      round_++;
    }
    wake_.notify_all();
    take(job, count);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
  }

 private:
  void take(const std::function<void(int)>& job, int count) {
    for (int i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count;) job(i);
  }

  void work() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || round_ != seen; });
      if (quit_) return;
      seen = round_;
      const std::function<void(int)>* job = job_;
      int count = count_;
      lock.unlock();
      take(*job, count);
      lock.lock();
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::vector<std::jthread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  bool quit_ = false;
  std::uint64_t round_ = 0;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  int busy_ = 0;
  std::atomic<int> next_{0};
};

std::mutex& ConfigMutex() {
  static std::mutex m;
  return m;
}

int& Wanted() {
  static int n = 0;
  return n;
}

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

int WorkerPool::Threads() {
  int n = Wanted();
  return n > 0 ? n : MachineThreads();
}

void WorkerPool::SetThreads(int n) {
  std::lock_guard lock(ConfigMutex());
  Wanted() = std::clamp(n, 0, kMaxThreads);
}

void WorkerPool::Run(int count, const std::function<void(int)>& job) {
  std::lock_guard lock(ConfigMutex());
  Pool& pool = ThePool();
  pool.resize(Threads() - 1);
  pool.run(count, job);
}

}  // namespace pf
