// Every game these tests start keeps its saved game in a folder of this test process, never in
// the real home: HOME and XDG_STATE_HOME point there before the first test runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/temp_folder.hpp"

namespace mudfangs::e2e {
namespace {

class StateHome final : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<testing::TempFolder>();
    ASSERT_FALSE(folder_->path().empty());
    ::setenv("HOME", folder_->path().c_str(), 1);
    ::setenv("XDG_STATE_HOME", (*folder_ / "state").c_str(), 1);
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<testing::TempFolder> folder_;
};

[[maybe_unused]] ::testing::Environment* const state_home =
    ::testing::AddGlobalTestEnvironment(new StateHome);

}  // namespace
}  // namespace mudfangs::e2e
