#pragma once
#include <functional>
#include <string>

// Opening files and addresses in the user's browser. Never through a shell:
// `xdg-open` is spawned with an argument vector. An internet shortcut (".url")
// is opened by the address on its "URL=" line; a name that begins with "-" is
// passed as "./name" so it cannot read as an option.
namespace shell {

// Opens a file of the working directory (game path); false if it does not
// exist (or is not a regular file). A ".url" file opens the address on its
// "URL=" line; a shortcut without one opens nothing. Failures to open are
// silent.
bool OpenFile(const std::string& gamePath);
// Opens an address as it stands; an empty one, or one that begins with "-",
// is refused (logged on stderr).
void OpenAddress(const std::string& url);
// The address on a shortcut file's "URL=" line in its [InternetShortcut]
// section (or before any section), trimmed; empty when none.
std::string ReadShortcutUrl(const std::string& contents);

// Tests: every open is handed to this hook instead of xdg-open (an empty hook
// restores spawning). Without a hook, a run without a display (no DISPLAY and
// no WAYLAND_DISPLAY, or SDL_VIDEODRIVER=dummy) only logs "open: <argument>"
// on stderr, so headless runs never launch a browser.
using TOpenHook = std::function<void(const std::string& argument)>;
void SetOpenHook(TOpenHook hook);

} // namespace shell
