// The exit screen's configuration with its pictures, and the internet shortcuts.
#pragma once

#include <string>

namespace gen {

void write_exit_screen(const std::string& game_dir);
void write_shortcuts(const std::string& game_dir);

} // namespace gen
