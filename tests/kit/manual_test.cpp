// The manual pages' examples, run as written from an installed tree: every program's page has
// one, and each line of it runs where the page says (the installed documentation folder), with
// the programs found on the path, no usage error and nothing missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;

using testing_support::ReadFile;

// The lines between ".nf" and ".fi" of the EXAMPLE section, as a shell reads them.
std::vector<std::string> ExampleLines(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t section = page.find(".SH EXAMPLE");
  if (section == std::string::npos) return lines;
  std::size_t start = page.find(".nf\n", section);
  std::size_t end = page.find(".fi\n", start);
  if (start == std::string::npos || end == std::string::npos) return lines;
  std::string block = page.substr(start + 4, end - start - 4);
  for (std::size_t at = 0; at < block.size();) {
    std::size_t line_end = std::min(block.find('\n', at), block.size());
    std::string line = block.substr(at, line_end - at);
    at = line_end + 1;
    std::string shell;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'e' || line[i + 1] == '-')) {
        shell += line[++i] == 'e' ? '\\' : '-';
      } else {
        shell += line[i];
      }
    }
    lines.push_back(shell);
  }
  return lines;
}

// Catches a page without an example, and an example that does not run as written: a program
// or file it names missing from the installed tree, a usage error, a folder that is not there.
TEST(ManualPages, EachExampleRunsFromTheInstalledTree) {
  testing_support::TempFolder folder;
  std::string prefix = folder.path() + "/usr";
  std::string build = std::filesystem::path(VERDICT_BUILD_DIR).string();
  ProgramResult installed = RunProgram(VERDICT_CMAKE, {"--install", build, "--prefix", prefix}, "");
  ASSERT_EQ(installed.status, 0) << installed.errors;
  bool graphviz = std::filesystem::exists("/usr/bin/dot");
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VERDICT_SOURCE_DIR) + "/man")) {
    std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::vector<std::string> lines = ExampleLines(ReadFile(entry.path().string()));
    ASSERT_FALSE(lines.empty()) << "no example";
    std::string script = "set -u\nexport PATH='" + prefix + "/bin':\"$PATH\"\n";
    for (std::string line : lines) {
      for (std::size_t at = 0; (at = line.find("/usr/share", at)) != std::string::npos;) {
        line.replace(at, 10, prefix + "/share");
        at += prefix.size() + 6;
      }
      if (!graphviz && line.find("--svg") != std::string::npos) continue;
      script += line + "\n";
      // Each line on its own: a program the shell cannot find, or a usage error, stops it.
      script +=
          "status=$?; [ $status -ne 2 ] && [ $status -lt 126 ] || { echo \"FAILED($status): " +
          std::to_string(script.size()) + "\" >&2; exit 99; }\n";
    }
    ProgramResult ran = RunProgram("/bin/sh", {"-c", script}, "");
    EXPECT_NE(ran.status, 99) << ran.errors << "\n" << script;
    EXPECT_EQ(ran.errors.find("usage:"), std::string::npos) << ran.errors;
    EXPECT_EQ(ran.errors.find("No such file"), std::string::npos) << ran.errors;
    EXPECT_EQ(ran.errors.find("not found"), std::string::npos) << ran.errors;
  }
}

}  // namespace
