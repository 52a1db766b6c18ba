// Opening shortcut files and addresses: what reaches xdg-open (through the
// test hook), and that headless runs never spawn anything.
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Section and key match in any case and with spaces around them, but the key must match as a
// whole: BASEURL and URLX are not URL. The first URL in the section wins, other sections are
// passed over, and lines before any section header count. Whatever yields no address gives an
// empty string, not an error.
TEST(ReadShortcutUrlTest, FindsTheAddressOfAnInternetShortcut)
{
    struct Case {
        std::string Contents;
        std::string Url;
    };
    const Case cases[] = {
        {"[InternetShortcut]\r\nURL=http://example.com/\r\n", "http://example.com/"},
        {"[InternetShortcut]\nURL=http://example.com/a?b=c&d\n", "http://example.com/a?b=c&d"},
        {"[InternetShortcut]\r\nURL=http://example.com/", "http://example.com/"}, // no line end
        {"\xEF\xBB\xBF[InternetShortcut]\r\nURL=http://bom/\r\n", "http://bom/"},
        {"[internetshortcut]\r\n  url = http://spaced/  \r\n", "http://spaced/"},
        {"[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nIconIndex=0\r\nURL=http://x/\r\n", "http://x/"},
        {"[Other]\r\nURL=http://wrong/\r\n[InternetShortcut]\r\nURL=http://right/\r\n", "http://right/"},
        {"URL=http://no-section/\r\n", "http://no-section/"},
        {"[InternetShortcut]\r\nURL=http://first/\r\nURL=http://second/\r\n", "http://first/"},
        {"[InternetShortcut]\r\nURLX=http://x/\r\n; URL=http://comment/\r\n", ""},
        {"[InternetShortcut]\r\nURL=\r\n", ""},
        {"[Other]\r\nURL=http://wrong/\r\n", ""},
        {"", ""},
        {"\x01\x02\xFF binary", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::ReadShortcutUrl(c.Contents), c.Url) << testing::PrintToString(c.Contents);
}

// Runs in a fresh working directory, with every open caught by the hook.
class OpenFileTest : public ::testing::Test {
protected:
    // Each test works with relative names such as "play.url", so the working directory itself is
    // moved to a new folder, and the old one is kept for TearDown.
    void SetUp() override
    {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X's in place
        // with the name it chose.
        char templ[] = "/tmp/kestrun-shell-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        Dir = templ;
        OldDir = fs::current_path();
        fs::current_path(Dir);
        // The hook captures this fixture, so it must be removed before the fixture goes away;
        // TearDown does that.
        shell::SetOpenHook([this](const std::string& arg) { Opened.push_back(arg); });
        // An unset variable is kept as nullopt, apart from one set to an empty string, so that
        // TearDown can unset the former and restore the latter.
        for (const char* name : kEnvironment) {
            const char* value = std::getenv(name);
            SavedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : SavedEnvironment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        shell::SetOpenHook(nullptr);
        // The working directory goes back first, so the process is not left standing in a folder
        // that is about to be deleted.
        fs::current_path(OldDir);
        fs::remove_all(Dir);
    }
    static void Put(const fs::path& p, const std::string& data)
    {
        // The stream is a temporary and closes at the end of this statement, so the data is on
        // file before the code under test reads it.
        std::ofstream(p, std::ios::binary) << data;
    }
    static std::string Shortcut(const std::string& url)
    {
        return "[InternetShortcut]\r\nURL=" + url + "\r\n";
    }

    // Every variable that a test here changes must be listed, or its value leaks into the tests
    // that follow.
    static constexpr const char* kEnvironment[] = {"PATH", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "KESTRUN_TEST_FIFO"};
    fs::path Dir, OldDir;
    std::vector<std::string> Opened;
    std::vector<std::pair<std::string, std::optional<std::string>>> SavedEnvironment;
};

// A folder is refused even when its name ends in .url, and a missing file is refused whether or
// not its folder exists.
TEST_F(OpenFileTest, MissingFilesAndFoldersOpenNothing)
{
    fs::create_directory("website.url");
    EXPECT_FALSE(shell::OpenFile("play.url"));
    EXPECT_FALSE(shell::OpenFile("website.url"));
    EXPECT_FALSE(shell::OpenFile("wdata\\act1.url"));
    EXPECT_TRUE(Opened.empty());
}

// The extension is matched in any case, and a backslash in the path works as a folder separator. A
// leading dash in the file name needs no care here, since the address is passed on and not the
// name.
TEST_F(OpenFileTest, ShortcutsOpenTheirAddress)
{
    Put("website.url", Shortcut("http://example.com/site"));
    Put("MORE.URL", Shortcut("http://example.com/more"));
    Put("-x.url", Shortcut("http://example.com/dash"));
    fs::create_directory("wdata");
    Put("wdata/act1.url", Shortcut("http://example.com/act"));

    EXPECT_TRUE(shell::OpenFile("website.url"));
    EXPECT_TRUE(shell::OpenFile("MORE.URL"));
    EXPECT_TRUE(shell::OpenFile("-x.url"));
    EXPECT_TRUE(shell::OpenFile("wdata\\act1.url"));
    EXPECT_EQ(Opened, (std::vector<std::string>{"http://example.com/site", "http://example.com/more",
                                                "http://example.com/dash", "http://example.com/act"}));
}

// A name that begins with a dash gets "./" in front, as xdg-open would otherwise take "-help" for
// an option. Other names pass unchanged, apart from backslashes turned into slashes.
TEST_F(OpenFileTest, OtherFilesOpenByTheirRelativePath)
{
    Put("readme.txt", "x");
    Put("-help", "x");
    Put("--version.html", "x");
    fs::create_directory("wdata");
    Put("wdata/page.html", "x");

    EXPECT_TRUE(shell::OpenFile("readme.txt"));
    EXPECT_TRUE(shell::OpenFile("-help"));
    EXPECT_TRUE(shell::OpenFile("--version.html"));
    EXPECT_TRUE(shell::OpenFile("wdata\\page.html"));
    EXPECT_EQ(Opened, (std::vector<std::string>{"readme.txt", "./-help", "./--version.html", "wdata/page.html"}));
}

// The result tells that the file was found, not that something opened: both calls return true
// while the list stays empty. An address that begins with a dash is dropped, since "./" in front
// would change its meaning.
TEST_F(OpenFileTest, ShortcutWithoutAUsableAddressOpensNothing)
{
    Put("empty.url", "[InternetShortcut]\r\n");
    Put("option.url", Shortcut("--help"));
    EXPECT_TRUE(shell::OpenFile("empty.url"));
    EXPECT_TRUE(shell::OpenFile("option.url"));
    EXPECT_TRUE(Opened.empty());
}

// Spaces, quotes and shell characters reach the opener unaltered, with no escaping added. The
// empty address and "-x" are dropped, so four calls leave two entries.
TEST_F(OpenFileTest, AddressesOpenAsTheyStand)
{
    shell::OpenAddress("http://example.com/cgi/version.pl?prg=Kestrun&show&type=0");
    shell::OpenAddress("http://example.com/a b;$(x)`y`");
    shell::OpenAddress("");
    shell::OpenAddress("-x");
    EXPECT_EQ(Opened, (std::vector<std::string>{"http://example.com/cgi/version.pl?prg=Kestrun&show&type=0",
                                                "http://example.com/a b;$(x)`y`"}));
}

TEST_F(OpenFileTest, HeadlessRunsOnlyLogWhatTheyWouldOpen)
{
    // The hook would catch the call before the headless check shows, so it has to go. The dummy
    // video driver is what marks the run as headless.
    shell::SetOpenHook(nullptr);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Put("play.url", Shortcut("http://example.com/play"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(shell::OpenFile("play.url"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "open: http://example.com/play\n");
}

// With a display and no hook, xdg-open is spawned with the argument as it
// stands (no shell reads it) and with its standard streams on /dev/null. A
// stand-in xdg-open on PATH reports what it got through a FIFO.
TEST_F(OpenFileTest, SpawnsXdgOpenWithTheArgumentAlone)
{
    // Three things must hold to reach the real spawn: no hook, no dummy video driver and a
    // display. TearDown puts the environment back.
    shell::SetOpenHook(nullptr);
    ::unsetenv("SDL_VIDEODRIVER");
    ::setenv("DISPLAY", ":0", 1);
    const fs::path fifo = Dir / "report";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::setenv("KESTRUN_TEST_FIFO", fifo.c_str(), 1);
    // The script reports the argument count, the first argument and the targets of its three
    // streams. Inside $(...), $$ is still the script's own process, so the links show the streams
    // it was started with and not the pipe of the substitution.
    Put(Dir / "xdg-open",
        "#!/bin/sh\n"
        "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
        "printf '%s\\n' \"$#\" \"$1\" \"$streams\" > \"$KESTRUN_TEST_FIFO\"\n");
    fs::permissions(Dir / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (Dir.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);

    // Opened before the spawn, so the stand-in's write always has a reader.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the open succeed at once; a plain read-only open of a FIFO would wait for a
    // writer that has not been started yet.
    ASSERT_GE(fd, 0);
    // If a shell read this address, $(touch pwned) would leave a file in the working directory,
    // which is Dir. The & and the ; would also cut the argument short.
    const std::string address = "http://example.com/?a=1&b=$(touch pwned);`id` 'q'";
    shell::OpenAddress(address);

    std::string report;
    for (;;) {
        // The script runs on its own time, so poll waits up to 10 seconds for each piece of the
        // report instead of reading at once.
        pollfd p{fd, POLLIN, 0};
        ASSERT_GT(::poll(&p, 1, 10000), 0) << "xdg-open never reported";
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A hang-up can be signalled while data is still in the FIFO, so the loop ends when the
        // writer has gone and the read has also come back with nothing.
        if (n <= 0 && (p.revents & POLLHUP))
            break;
        if (n > 0)
            report.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // The leading 1 proves that the address arrived as a single argument, in spite of its spaces
    // and quotes.
    EXPECT_EQ(report, "1\n" + address + "\n/dev/null\n/dev/null\n/dev/null\n");
    EXPECT_FALSE(fs::exists(Dir / "pwned"));
}
