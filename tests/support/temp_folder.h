// A folder of its own for a test that needs real files, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

// A name template for mkstemp or mkdtemp in the system's folder for temporary files (TMPDIR
// where it is set): "<folder>/verdict-<stem>-XXXXXX".
inline std::string TemporaryName(const char* stem) {
  return (std::filesystem::temp_directory_path() / (std::string("verdict-") + stem + "-XXXXXX"))
      .string();
}

class TempFolder {
 public:
  TempFolder() {
    std::string name = TemporaryName("test");
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = name;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

  // Writes `bytes` to the file `name` in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::string path_;
};

// The whole of a file's bytes; empty where it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace testing_support
