/*
 * Hands shortcut files and web addresses to the platform layer; a shortcut that does not exist is
 * skipped silently.
 */
#include "shell/GoToLink.h"

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "shell/Unit_pr.h"

void OpenPlayShortcut()
{
    OpenShortcut("play.url");
}

void OpenShortcut(const std::string& fileName)
{
    if (paths::FileExists(fileName))
        shell::OpenFile(fileName);
}

void TForm1::OpenUrl(const std::string& url)
{
    shell::OpenAddress(url);
}
