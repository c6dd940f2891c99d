#include "pieces.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "combat/battle_rewards.hpp"
#include "menus/title_menu.hpp"
#include "support/autopilot.hpp"
#include "support/draw.hpp"
#include "world/rooms.hpp"

namespace mudfangs::bench {
namespace {

// The encoder's output written away as the terminal would write it.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void send(std::string_view bytes) override {
    if (::write(fd_, bytes.data(), bytes.size()) < 0) std::perror("write");
  }

 private:
  int fd_;
};

}  // namespace

Rig::Rig(const Piece& piece, Display display, Keyboard* keyboard)
    : piece_(piece), replay_(piece.lines), cycle_(piece.draws), counted_(piece.seed) {
  RandomSource* random = &cycle_;
  if (piece.luck == Luck::counted) random = &counted_;
  if (piece.luck == Luck::clock) random = &clock_;
  if (display == Display::ansi) {
    null_fd_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    sink_ = std::make_unique<FdSink>(null_fd_);
    encoder_ = std::make_unique<AnsiEncoder>(*sink_);
  }
  console_ = std::make_unique<Console>(keyboard ? *keyboard : replay_, *random, encoder_.get());
  game_ = std::make_unique<Game>(Game{{}, *console_});
}

Rig::~Rig() {
  game_.reset();
  console_.reset();
  encoder_.reset();
  sink_.reset();
  if (null_fd_ >= 0) ::close(null_fd_);
}

namespace {

struct Until {
  Scene stop;
  std::uint64_t scenes = 0;
  bool stopped = false;
};

}  // namespace

std::optional<std::uint64_t> Rig::run() {
  replay_.rewind();
  if (piece_.luck == Luck::counted) {
    counted_.restart();
    counted_.seed_random();
  } else {
    cycle_.seed_random();
  }
  if (piece_.prepare) piece_.prepare(game_->state);
  Until until{piece_.stop};
  const SceneWatch watch = [u = &until](Scene next) {
    if (u->scenes > 0 && next == u->stop) {
      u->stopped = true;
      return false;
    }
    ++u->scenes;
    return true;
  };
  const RunResult result = run_scenes(*game_, piece_.first, watch);
  const bool reached = piece_.stop ? until.stopped : !result.input_ended;
  if (!reached) return std::nullopt;
  return until.scenes;
}

namespace {

// Lets the pilot play the piece from each seed in turn, and keeps the first game that reaches
// the piece's end.
std::optional<Piece> record(Piece piece, std::uint32_t seeds) {
  piece.luck = Luck::counted;
  for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
    piece.seed = seed;
    harness::Autopilot pilot;
    Rig rig(piece, Display::none, &pilot);
    pilot.watch(rig.game());
    if (rig.run()) {
      piece.lines = pilot.lines();
      return piece;
    }
    if (!pilot.stuck_at().empty()) {
      std::fprintf(stderr, "%s: the pilot does not know the prompt \"%s\"\n", piece.name.c_str(),
                   pilot.stuck_at().c_str());
      return std::nullopt;
    }
  }
  std::fprintf(stderr, "%s: the pilot reached no end from seeds 1 to %u\n", piece.name.c_str(),
               seeds);
  return std::nullopt;
}

Scene room_scene(int room) {
  return room_scenes[static_cast<std::size_t>(room)];
}

// A fresh game standing in the long hall, where nothing is found and no battle is due.
void in_the_hall(GameState& state) {
  state = GameState{};
  state.room = 3;
  state.level = 1;
  state.hp = 30;
  state.encounter_at = 9;
  state.passage_location = 1;  // not this room
}

}  // namespace

std::vector<Piece> all_pieces() {
  const std::vector<double> title_draws{test::draw(7, 5, 9), test::draw(3, 1, 8)};
  std::vector<Piece> pieces{
      {"title_menu", {"5"}, Luck::cycle, title_draws, 1, title_menu, title_menu},
      {"help_from_title", {"2", ""}, Luck::cycle, title_draws, 1, title_menu, title_menu},
      {"contact_screen", {"4", ""}, Luck::cycle, title_draws, 1, title_menu, title_menu},
  };
  if (room_scene(3)) {
    // An unknown command redraws the room: the steady state of a room loop.
    pieces.push_back(
        {"room_redraw", {"k"}, Luck::cycle, {}, 1, room_scene(3), room_scene(3), in_the_hall});
    // The common commands, each with its answer and pause.
    pieces.push_back({"room_commands",
                      {"x", "", "t", "", "l", "", "a", "", "h", "", "i", "", "s"},
                      Luck::cycle,
                      {},
                      1,
                      room_scene(3),
                      room_scene(2),
                      in_the_hall});
  }
  if (room_scene(3)) {
    // A random battle that falls due on entering the hall, fought to the win, its rewards, and
    // the hall drawn again.
    auto battle_due = [](GameState& state) {
      in_the_hall(state);
      state.steps = state.encounter_at;
    };
    if (auto battle = record(
            {"battle", {}, Luck::counted, {}, 1, room_scene(3), room_scene(3), battle_due}, 200)) {
      pieces.push_back(*battle);
    }
  }
  if (room_scene(3)) {
    // The rewards of a win that brings a level: the level-up, the loot draw, the end of battle.
    auto won_a_level = [](GameState& state) {
      in_the_hall(state);
      state.experience = 40;
    };
    if (auto rewards = record(
            {"rewards", {}, Luck::counted, {}, 1, battle_rewards, room_scene(3), won_a_level},
            200)) {
      pieces.push_back(*rewards);
    }
  }
  if (room_scene(1)) {
    if (auto game = record({"whole_game", {}, Luck::counted, {}, 1, title_menu, {}}, 200)) {
      pieces.push_back(*game);
    }
  }
  return pieces;
}

}  // namespace mudfangs::bench
