// What every fuzz target shares: a scratch folder for the files a loader reads (made once per
// process, emptied between inputs, removed at exit), and a quiet log.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace zv::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

class Scratch {
 public:
  Scratch() {
    Log::SetEcho(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvora-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  const std::string& path() const { return path_; }
  // Empties the folder and the log, then writes `name` with `bytes`.
  std::string Write(const std::string& name, std::string_view bytes) const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(entry, ec);
    Log::Clear();
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::string path_;
};

// One scratch folder for the process; libFuzzer runs the inputs one after another.
inline Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace zv::fuzz
