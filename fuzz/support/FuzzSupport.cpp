/*
 * Gives the fuzz targets their common process setup and failure path. A static object replaces the
 * trace sink during start-up, and a failed check prints its message and aborts. The scratch
 * directory is made on the first request and then shared by later calls.
 */
#include "support/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/ExternalData.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "platform/Trace.h"

namespace fuzz_support {

namespace {

// Millions of inputs a run: the readers' trace lines would drown the
// fuzzer's own output and slow it down.
struct QuietTrace {
  QuietTrace() {
    const char* keep = std::getenv("TW_FUZZ_TRACE");
    // Only the exact value "1" keeps the trace; unset, empty or "0" silences it.
    if (!keep || std::string_view(keep) != "1") pf::SetTraceSink([](std::string_view) {});
  }
} quietTrace;

struct Scratch {
  std::string path;
  Scratch() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "tw-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
      std::perror("fuzz: cannot make a scratch directory");
      std::abort();
    }
    path = buf.data();
  }
  // Runs at normal exit only: abort skips static destructors, so a failed check leaves the
  // directory behind.
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

void LoadParameterDefinitions() {
  ExternalData::Load(nullptr);
  Game::objectParameters.LoadObjectParams();
  PhysEditor::InitEditorObjectParameters();
}

void Check(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", int(what.size()), what.data());
  std::abort();
}

const std::string& ScratchDir() {
  static Scratch scratch;
  return scratch.path;
}

}  // namespace fuzz_support
