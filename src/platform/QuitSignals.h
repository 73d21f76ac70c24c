#pragma once
// SIGTERM, SIGINT and SIGHUP ask the program to quit: the frame loop stops
// after the frame under way, and the program ends as when its window closes.
// A system call blocked when one arrives fails (EINTR) rather than going on.
namespace pf {

// Catches the three signals. One that is ignored already (as under nohup)
// stays ignored. Call before SDL starts, so SDL leaves them to us.
void CatchQuitSignals();

// True once one of them has arrived.
bool QuitSignalled();

// Forgets an arrived signal (for tests).
void ResetQuitSignal();

}  // namespace pf
