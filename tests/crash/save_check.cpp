// Looks at a saved-game folder as the next start of the game will: the save is absent or reads
// as a valid game, and nothing else in the folder could be taken for it.
//   mudfangs_save_check FOLDER      (prints "absent" or "valid", exit 1 with the fault otherwise)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_store.hpp"
#include "save/save_text.hpp"

int main(int argc, char** argv) {
  using namespace mudfangs;
  if (argc != 2) {
    std::fprintf(stderr, "usage: mudfangs_save_check FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The temporary file may be left by a kill; the reader never takes it.
    if (name != save_file_name && name != lock_file_name && name != new_file_name) {
      std::printf("unexpected file %s\n", name.c_str());
      return 1;
    }
  }
  std::ifstream in(folder / std::string(save_file_name), std::ios::binary);
  if (!in) {
    std::printf("absent\n");
    return 0;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const ReadSave read = read_save(text.str());
  if (!read.state) {
    std::printf("bad save: %s\n", read.refusal.c_str());
    return 1;
  }
  std::printf("valid\n");
  return 0;
}
