#include "platform/QuitSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace pf {
namespace {
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void OnQuitSignal(int) { quitSignalled = 1; }
}  // namespace

void CatchQuitSignals() {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old = {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction act = {};
    act.sa_handler = OnQuitSignal;
    sigemptyset(&act.sa_mask);
    // No SA_RESTART: a call that blocks (a write to a FIFO nobody drains)
    // is cut short, so the signal always ends the program.
    act.sa_flags = 0;
    sigaction(sig, &act, nullptr);
  }
}

bool QuitSignalled() { return quitSignalled != 0; }

void ResetQuitSignal() { quitSignalled = 0; }

}  // namespace pf
