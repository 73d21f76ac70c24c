#include "platform/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace pf {
namespace {

// Read once: the library reads a system file for it on every call.
int MachineThreads() {
  static const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, WorkerPool::kMaxThreads);
  return threads;
}

// Whether the round's counter v still holds jobs to claim.
bool Unclaimed(std::uint64_t v, std::uint32_t round, int count) {
  return std::uint32_t(v >> 32) == round && int(v & 0xFFFFFFFFu) < count;
}

// A call is a round: its jobs are claimed one by one from a counter that
// carries the round's number, so that a thread waking late, after its round
// has ended, claims nothing of the next. The caller waits for the jobs, not
// for every thread: one the machine gives no core to in time costs nothing.
// The caller wakes one thread and each thread woken wakes the next while
// jobs are left, so that the caller spends its time on jobs, not on waking
// every thread itself.
class Pool {
 public:
  ~Pool() { resize(0); }

  // Keeps this many threads besides the caller's.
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
    std::uint32_t round;
    {
      std::lock_guard lock(mutex_);
      round = ++round_;
      job_ = &job;
      count_ = count;
      done_.store(0, std::memory_order_relaxed);
      next_.store(std::uint64_t(round) << 32, std::memory_order_release);
    }
    wake_.notify_one();
    take(round, job, count);
    for (int d; (d = done_.load(std::memory_order_acquire)) != count;)
      done_.wait(d, std::memory_order_acquire);
  }

 private:
  // Claims and runs the round's jobs until none is left.
  void take(std::uint32_t round, const std::function<void(int)>& job, int count) {
    std::uint64_t v = next_.load(std::memory_order_acquire);
    for (;;) {
      if (!Unclaimed(v, round, count)) return;
      if (!next_.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel)) continue;
      job(int(v & 0xFFFFFFFFu));
      if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) done_.notify_one();
      v = next_.load(std::memory_order_acquire);
    }
  }

  void work() {
    std::uint32_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || round_ != seen; });
      if (quit_) return;
      seen = round_;
      // The round cannot end while this thread holds a claimed job, so
      // job_ and count_ stay good for every job it claims.
      const std::function<void(int)>* job = job_;
      int count = count_;
      lock.unlock();
      if (Unclaimed(next_.load(std::memory_order_acquire), seen, count)) wake_.notify_one();
      take(seen, *job, count);
      lock.lock();
    }
  }

  std::vector<std::jthread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  std::uint32_t round_ = 0;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  std::atomic<std::uint64_t> next_{0};  // the round's number, then its next job
  std::atomic<int> done_{0};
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
