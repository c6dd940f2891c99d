// Every game these tests start finds a home of its own, never the real one, and an xterm like the
// emulator that reads it; a test that wants another environment sets it around its launch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mudfangs::e2e {
namespace {

class PrivateHome final : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string folder = (std::filesystem::temp_directory_path() / "mudfangs-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    home_ = folder;
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_STATE_HOME", (home_ / "state").c_str(), 1);
    setenv("TERM", "xterm", 1);
    unsetenv("NO_COLOR");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

 private:
  std::filesystem::path home_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new PrivateHome);

}  // namespace
}  // namespace mudfangs::e2e
