#pragma once
#include <functional>
#include <string>

// Opening files and addresses in the user's browser. Never through a shell:
// `xdg-open` is spawned with an argument vector. An internet shortcut (".url")
// is opened by the address on its "URL=" line; a name that begins with "-" is
// passed as "./name" so it cannot read as an option.
namespace shell {

// Opens a file of the working directory (game path); false if it does not exist.
bool OpenFile(const std::string& gamePath);
// Opens an address as it stands.
void OpenAddress(const std::string& url);
// The address on a shortcut file's "URL=" line (empty when none).
std::string ReadShortcutUrl(const std::string& contents);

// Tests and headless runs: every open is handed to this instead of xdg-open.
using TOpenHook = std::function<void(const std::string& argument)>;
void SetOpenHook(TOpenHook hook);

} // namespace shell
