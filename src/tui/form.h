#pragma once

namespace quillet::tui {

struct InputForm {};

}  // namespace quillet::tui
