/*
 * Resolves a name to a sound from two maps: the embedded recipes, each rendered on first request,
 * and the sounds placed by Put, which win over a recipe of the same name. The recipe map is fixed
 * once Lib() has built it, so it is read without a lock, while putMu guards the other map. The
 * Prewarm worker goes through Get like other callers, so a sound is never rendered twice.
 */
#include "platform/SoundLibrary.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Resources.h"
#include "platform/Synth.h"
#include "platform/Trace.h"

namespace pf::SoundLibrary {
namespace {

constexpr std::string_view kDir = "assets/sounds/";
constexpr std::string_view kExt = ".txt";

struct Entry {
  std::string_view recipe;
  // Lets Get run on several threads: one renders while others asking for the same entry wait for
  // its result.
  std::once_flag once;
  std::shared_ptr<const Sound> sound;
};

struct Library {
  // Built once from the embedded files, then only read.
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries;
  std::mutex putMu;
  std::map<std::string, std::shared_ptr<const Sound>, std::less<>> put;
  std::mutex workerMu;
  std::thread worker;
  std::atomic<bool> stopping{false};

  Library() {
    for (auto path : Resources::List(kDir)) {
      if (path.size() <= kDir.size() + kExt.size() || !path.ends_with(kExt)) continue;
      std::string_view name = path.substr(kDir.size(), path.size() - kDir.size() - kExt.size());
      if (name.find('/') != std::string_view::npos) continue;
      auto e = std::make_unique<Entry>();
      e->recipe = *Resources::Get(path);
      entries.emplace(std::string(name), std::move(e));
    }
  }
  ~Library() {
    // The worker tests the flag between sounds, so the join waits for at most the one being
    // rendered. A thread still joinable at destruction would end the program.
    stopping = true;
    if (worker.joinable()) worker.join();
  }
};

Library& Lib() {
  static Library lib;
  return lib;
}

}  // namespace

std::vector<std::string> Names() {
  Library& lib = Lib();
  std::map<std::string, bool> all;
  for (auto& [name, e] : lib.entries) all[name] = true;
  std::lock_guard lk(lib.putMu);
  for (auto& [name, s] : lib.put) all[name] = true;
  std::vector<std::string> out;
  for (auto& [name, b] : all) out.push_back(name);
  return out;
}

bool Has(std::string_view name) {
  Library& lib = Lib();
  {
    std::lock_guard lk(lib.putMu);
    if (lib.put.find(name) != lib.put.end()) return true;
  }
  return lib.entries.find(name) != lib.entries.end();
}

std::shared_ptr<const Sound> Get(std::string_view name) {
  Library& lib = Lib();
  {
    std::lock_guard lk(lib.putMu);
    if (auto it = lib.put.find(name); it != lib.put.end()) return it->second;
  }
  auto it = lib.entries.find(name);
  if (it == lib.entries.end()) return nullptr;
  Entry& e = *it->second;
  // A failed render counts as done too: the null stays, and the trace is written once.
  std::call_once(e.once, [&] {
    std::string error;
    e.sound = synth::Render(e.recipe, &error);
    if (!e.sound) Trace("sound " + std::string(name) + ": " + error);
  });
  return e.sound;
}

void Prewarm(const std::vector<std::string>& first) {
  Library& lib = Lib();
  std::lock_guard lk(lib.workerMu);
  // The thread stays joinable after its work is finished, so later calls do nothing.
  if (lib.worker.joinable()) return;
  std::vector<std::string> order = first;
  for (auto& [name, e] : lib.entries) order.push_back(name);
  lib.worker = std::thread([&lib, order] {
    for (auto& name : order) {
      if (lib.stopping) return;
      Get(name);
    }
  });
}

void Put(const std::string& name, std::shared_ptr<const Sound> sound) {
  Library& lib = Lib();
  std::lock_guard lk(lib.putMu);
  if (sound)
    lib.put[name] = std::move(sound);
  else
    lib.put.erase(name);
}

}  // namespace pf::SoundLibrary
