// What the DVD engine's source files share about calling the library.
#pragma once

#include <cstdint>

#include "engines/playback/discrunner/placement.h"
#include "outside/tovelax/tovelax_api.h"
#include "platform/win/win_types.h"

namespace discrunner {

// The flags every navigation command is given.
inline constexpr std::uint32_t kCmdFlags = 5;
inline constexpr std::int32_t kNormalSpeed = tovelax::kNormalSpeed;

inline Box ToBox(const plat::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace discrunner
