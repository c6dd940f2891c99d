#include "world/rooms.hpp"

namespace mudfangs {

const std::array<Scene, 22> room_scenes{};

}  // namespace mudfangs
