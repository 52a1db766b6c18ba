#pragma once
// Opening the internet shortcuts that lie in the working directory.
#include <string>

// "play.url", if it exists: opened once, when the game ends.
void OpenPlayShortcut();
// Any file of the working directory, if it exists.
void OpenShortcut(const std::string& fileName);
