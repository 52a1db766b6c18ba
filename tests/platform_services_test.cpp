// The platform's small services: the runtime's random generator, code page
// 1251 text, integer parsing and rounding, files, and the advertising stand-in.
#include "platform/Egoset.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// ---- Random ---------------------------------------------------------------

TEST(RandomTest, MatchesTheRuntimeGeneratorStepByStep)
{
    // Hand-computed: seed := seed * 134775813 + 1 (mod 2^32), then
    // (n * seed) >> 32.
    struct Case {
        uint32_t Seed;
        std::vector<int> Ranges;
        std::vector<int> Draws;
        uint32_t SeedAfter;
    };
    // Traced for seed 0: the first step gives 1, and 100 * 1 >> 32 is 0; the second gives
    // 134775814, and 100 times that over 2^32 is 3.1, so 3. The range 2147483647 needs a product
    // wider than 32 bits.
    const Case cases[] = {
        {0, {100, 100, 100, 100, 100}, {0, 3, 86, 20, 27}, 1172187917u},
        {12345, {10, 1000, 2, 7, 2147483647}, {3, 289, 0, 3, 1360806764}, 2721613530u},
        {0xFFFFFFFFu, {1000}, {968}, 4160191484u},
    };
    for (const Case& c : cases) {
        rtl::RandSeed = c.Seed;
        std::vector<int> draws;
        for (int n : c.Ranges)
            draws.push_back(Random(n));
        EXPECT_EQ(draws, c.Draws) << "seed " << c.Seed;
        // Checked besides the draws because a wrong step can still give the right small numbers;
        // the seed shows all 32 bits.
        EXPECT_EQ(rtl::RandSeed, c.SeedAfter) << "seed " << c.Seed;
    }
}

TEST(RandomTest, EmptyRangeGivesZeroAndStillStepsTheSeed)
{
    // From seed 0 one step gives exactly 1. A draw from an empty range must still use up a step,
    // or every later draw in the sequence would change.
    for (int n : {0, -1, std::numeric_limits<int>::min()}) {
        rtl::RandSeed = 0;
        EXPECT_EQ(Random(n), 0) << n;
        EXPECT_EQ(rtl::RandSeed, 1u) << n;
    }
}

TEST(RandomTest, RandomFloatIsTheSteppedSeedOverTwoToThe32)
{
    rtl::RandSeed = 12345;
    // 12345 * 134775813 + 1 modulo 2^32 is 1655067934. A double holds 53 bits, so the quotient
    // keeps all 32 bits of the seed.
    EXPECT_DOUBLE_EQ(rtl::RandomFloat(), 1655067934.0 / 4294967296.0);
    // The seed that steps to 2^32 - 1 gives the largest value, still below 1.
    rtl::RandSeed = 1298181734u;
    EXPECT_DOUBLE_EQ(rtl::RandomFloat(), 4294967295.0 / 4294967296.0);
    EXPECT_EQ(rtl::RandSeed, 0xFFFFFFFFu);
}

TEST(RandomTest, RandomizeTakesTheSeedFromTheEnvironment)
{
    struct Case {
        const char* Value;
        uint32_t Seed;
    };
    // The last value shows that a negative number wraps to 32 bits: -1 becomes 4294967295.
    for (const Case c : {Case{"12345", 12345u}, Case{"0", 0u}, Case{"4294967295", 0xFFFFFFFFu}, Case{"-1", 0xFFFFFFFFu}}) {
        ::setenv("KESTRUN_SEED", c.Value, 1);
        // A value that none of the cases expects, so a Randomize that leaves the seed alone fails.
        rtl::RandSeed = 777;
        rtl::Randomize();
        EXPECT_EQ(rtl::RandSeed, c.Seed) << c.Value;
    }
    ::unsetenv("KESTRUN_SEED");
}

// ---- Text -----------------------------------------------------------------

namespace {

// The bitmap font's character map as the game passes it, in UTF-8.
std::string GameCharacterMap()
{
    // The order is the map's own and not alphabetical: 33 characters, 33 capital letters, 6
    // characters, 33 small letters and 4 characters, 109 in all. The Latin letters at 65..90 and
    // 97..122 are left out.
    std::string map;
    for (char c = 32; c <= 64; ++c)
        map += c;
    map += "ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ";
    for (char c = 91; c <= 96; ++c)
        map += c;
    map += "йфячыцувсмакепитрнгоьблшщдюжзёъхэ";
    for (char c = 123; c <= 126; ++c)
        map += c;
    return map;
}

} // namespace

TEST(TextTest, GameCharacterMapRoundTripsThroughCp1251)
{
    const std::string utf8 = GameCharacterMap();
    const std::string bytes = text::Utf8ToCp1251(utf8);
    // Fatal when wrong, because the spot checks below index up to byte 101.
    ASSERT_EQ(bytes.size(), 109u);
    EXPECT_EQ(text::Utf8Length(utf8), 109u);
    EXPECT_EQ(text::Cp1251ToUtf8(bytes), utf8);
    // Spot checks of the letter block and of Ё/ё, which lie outside it.
    EXPECT_EQ(static_cast<unsigned char>(bytes[33]), 0xDF); // Я
    // The first 33 bytes are the characters 32..64, so the capital letters start at index 33 and А
    // is the eleventh of them.
    EXPECT_EQ(static_cast<unsigned char>(bytes[10 + 33]), 0xC0); // А
    EXPECT_EQ(static_cast<unsigned char>(bytes[33 + 29]), 0xA8); // Ё
    // Skips the 33 leading characters, the 33 capitals and the 6 characters between the two
    // blocks; ё is at place 29 of the small letters.
    EXPECT_EQ(static_cast<unsigned char>(bytes[33 + 33 + 6 + 29]), 0xB8); // ё
    // A letter that the code page could not hold would have become another question mark.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '?'), 1); // only the map's own "?"
}

TEST(TextTest, EveryByteRoundTripsToADistinctCharacter)
{
    // Collects the code points met so far. An insert that finds its value already there means that
    // two bytes share a character, and then the way back could not be unique.
    std::set<int> seen;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = text::Cp1251ToUtf8(byte);
        size_t i = 0;
        const int cp = text::NextCodePoint(utf8, i);
        // NextCodePoint moves i past the character it read, so reaching the end shows that one
        // byte became exactly one character.
        EXPECT_EQ(i, utf8.size()) << "byte " << b;
        EXPECT_TRUE(seen.insert(cp).second) << "byte " << b;
        EXPECT_EQ(text::CodePointToCp1251(cp), b) << "byte " << b;
        EXPECT_EQ(text::Utf8ToCp1251(utf8), byte) << "byte " << b;
    }
}

TEST(TextTest, HighHalfOfTheCodePage)
{
    // The expected texts are UTF-8 literals, which makes the table independent of the conversion
    // under test. Each row is checked in both directions.
    struct Case {
        int Byte;
        const char* Utf8;
    };
    const Case cases[] = {
        {0x80, "Ђ"}, {0x82, "‚"}, {0x85, "…"}, {0x88, "€"}, {0x8A, "Љ"}, {0x96, "–"}, {0x97, "—"},
        {0x99, "™"}, {0xA0, "\u00A0"}, {0xA5, "Ґ"}, {0xA8, "Ё"}, {0xAB, "«"}, {0xB2, "І"}, {0xB4, "ґ"},
        {0xB8, "ё"}, {0xB9, "№"}, {0xBB, "»"}, {0xBF, "ї"}, {0xC0, "А"}, {0xDF, "Я"}, {0xE0, "а"}, {0xFF, "я"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::Cp1251ToUtf8(std::string(1, static_cast<char>(c.Byte))), c.Utf8) << std::hex << c.Byte;
        EXPECT_EQ(text::Utf8ToCp1251(c.Utf8), std::string(1, static_cast<char>(c.Byte))) << std::hex << c.Byte;
    }
}

TEST(TextTest, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks)
{
    struct Case {
        std::string Utf8;
        std::string Cp1251;
    };
    // A valid character that the page lacks gives one question mark however many bytes it takes:
    // the four bytes of the emoji give one. Broken UTF-8 gives one for each byte, so the four
    // bytes past U+10FFFF give four. The literal "a\xFF" "b" is split because the b would
    // otherwise be read as part of the hex number.
    const Case cases[] = {
        {"abc", "abc"},
        {"日本", "??"},
        {"é", "?"},                 // Latin-1 letters are not in the code page
        {"a\xFF" "b", "a?b"},       // a byte that starts nothing
        {"a\xD0", "a?"},            // a sequence cut short
        {"\xC0\xAF", "??"},         // an overlong "/"
        {"\xED\xA0\x80", "???"},    // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
        {"😀", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::Utf8ToCp1251(c.Utf8), c.Cp1251) << c.Utf8;
}

TEST(TextTest, LengthAndPopBackWorkOnWholeCharacters)
{
    struct Case {
        std::string Text;
        size_t Length;
        std::string AfterPop;
    };
    // Length and removal have to agree on what a character is: a broken byte counts as one and is
    // removed alone. Taking the last character from an empty text leaves it empty.
    const Case cases[] = {
        {"", 0, ""},
        {"a", 1, ""},
        {"Привет", 6, "Приве"},
        {"a€", 2, "a"},
        {"x😀", 2, "x"},
        {"a\xD0", 2, "a"},     // a broken tail goes byte by byte
        {"\x80\x80", 2, "\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::Utf8Length(c.Text), c.Length) << c.Text;
        // A copy, because Utf8PopBack changes its argument in place.
        std::string s = c.Text;
        text::Utf8PopBack(s);
        EXPECT_EQ(s, c.AfterPop) << c.Text;
    }
}

TEST(TextTest, TryStrToIntAcceptsOnlySignAndDigitsWithinInteger)
{
    struct Case {
        const char* Text;
        bool Ok;
        long long Value;
    };
    // The range is that of a 32-bit integer although the result is a long long, so both limits
    // appear with their neighbours just outside. The 23 digits would overflow even the wider type
    // and must be refused, not wrapped.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"+7", true, 7},
        {"-7", true, -7},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1a", false, 0},
        {"1.5", false, 0},
        {"$1F", false, 0},
        {"0x10", false, 0},
        {"--1", false, 0},
        {"1\r", false, 0},
    };
    for (const Case& c : cases) {
        // The marker value shows that a refused text leaves the caller's variable as it was.
        long long v = -99;
        EXPECT_EQ(text::TryStrToInt(c.Text, v), c.Ok) << '"' << c.Text << '"';
        EXPECT_EQ(v, c.Ok ? c.Value : -99) << '"' << c.Text << '"';
    }
    EXPECT_EQ(text::IntToStr(-2147483648LL), "-2147483648");
}

TEST(TextTest, RoundHalfEvenSendsHalvesToTheEvenNeighbour)
{
    struct Case {
        double X;
        long long Rounded;
    };
    // Besides the ties, the table covers numbers where adding 0.5 goes wrong: 4503599627370497 is
    // 2^52 + 1, where doubles lie 1 apart, and the sum would round up to the next even number.
    // Values out of range stop at the limits of long long, and a NaN gives 0.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4999, 2}, {2.5000001, 3}, {-2.6, -3}, {0.0, 0},
        {0.49999999999999994, 0}, // floor(x + 0.5) would give 1
        {4503599627370497.0, 4503599627370497LL},
        {1e300, std::numeric_limits<long long>::max()},
        {-1e300, std::numeric_limits<long long>::min()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::RoundHalfEven(c.X), c.Rounded) << c.X;
}

// ---- Paths ----------------------------------------------------------------

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array and not a pointer to a literal, because mkdtemp puts the chosen name in
        // place of the X characters.
        char templ[] = "/tmp/kestrun-paths-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        Dir = templ;
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Reads with the standard library instead of paths::ReadFile, so the tests of writing do not
    // depend on another function under test.
    std::string Slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Put(const fs::path& p, const std::string& data)
    {
        // The stream is a temporary, so it is closed at the end of the statement and the data is
        // in the file before the test goes on.
        std::ofstream(p, std::ios::binary) << data;
    }
    // Everything in the folder: no temporary file may be left behind.
    std::set<std::string> Names()
    {
        // Only the names directly in the folder; what a subfolder holds is not listed.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(Dir))
            names.insert(e.path().filename().string());
        return names;
    }

    fs::path Dir;
};

TEST_F(PathsTest, MapTurnsOnlyBackslashesIntoSlashes)
{
    // Only the separator changes: letter case, spaces and colons pass through as they are.
    EXPECT_EQ(paths::Map("Data\\data1.oil"), "Data/data1.oil");
    EXPECT_EQ(paths::Map("wdata\\sub\\Exit Button.PNG"), "wdata/sub/Exit Button.PNG");
    EXPECT_EQ(paths::Map("a/b c:d"), "a/b c:d");
}

TEST_F(PathsTest, FileExistsAndReadFileWantARegularFile)
{
    // The explicit length keeps the zero byte inside the data. Together with CR LF and FF it shows
    // that the bytes are read without any text conversion.
    const std::string bytes("a\0b\r\n\xFF", 6);
    Put(Dir / "f.bin", bytes);
    fs::create_directory(Dir / "sub");

    EXPECT_TRUE(paths::FileExists((Dir / "f.bin").string()));
    EXPECT_FALSE(paths::FileExists((Dir / "sub").string()));
    EXPECT_FALSE(paths::FileExists((Dir / "missing").string()));

    std::string out = "untouched";
    ASSERT_TRUE(paths::ReadFile((Dir / "f.bin").string(), out));
    EXPECT_EQ(out, bytes);
    // Both failures below must leave the caller's string alone, so it is set once and checked
    // after the two of them.
    out = "untouched";
    EXPECT_FALSE(paths::ReadFile((Dir / "sub").string(), out));
    EXPECT_FALSE(paths::ReadFile((Dir / "missing").string(), out));
    EXPECT_EQ(out, "untouched");
}

TEST_F(PathsTest, WriteFileAtomicReplacesTheFileAndKeepsItsMode)
{
    const fs::path target = Dir / "Config.cfg";
    // Longer than the new contents, so a write over the old file without cutting it would leave a
    // tail behind.
    Put(target, "old contents, longer than the new ones");
    ::chmod(target.c_str(), 0640);

    // Success must clear the message as well, or a caller would find an old error there.
    std::string err = "stale";
    ASSERT_TRUE(paths::WriteFileAtomic(target.string(), "new\r\n", err)) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(Slurp(target), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The new contents arrive in a new file that is renamed into place, so the old file's mode has
    // to be carried over to it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(), std::set<std::string>{"Config.cfg"});

    // A new file in a folder given the game's way.
    fs::create_directory(Dir / "wdata");
    // The path mixes slashes and a backslash, so it must be mapped before use. Empty data still
    // has to create the file.
    ASSERT_TRUE(paths::WriteFileAtomic(Dir.string() + "\\wdata\\new.txt", "", err)) << err;
    EXPECT_TRUE(fs::is_regular_file(Dir / "wdata" / "new.txt"));
}

TEST_F(PathsTest, WriteFileAtomicFailsCleanlyWhenTheTargetCannotBeReplaced)
{
    // A folder in the target's place cannot be renamed over, not even by root.
    fs::create_directory(Dir / "Config.cfg");
    // With something inside, the folder also shows that a failed save does not touch its contents.
    Put(Dir / "Config.cfg" / "inside", "kept");
    std::string err;
    EXPECT_FALSE(paths::WriteFileAtomic((Dir / "Config.cfg").string(), "data", err));
    EXPECT_NE(err, "");
    EXPECT_TRUE(fs::is_directory(Dir / "Config.cfg"));
    EXPECT_EQ(Slurp(Dir / "Config.cfg" / "inside"), "kept");
    // The temporary file must be gone after a failed rename too, not only after a successful one.
    EXPECT_EQ(Names(), std::set<std::string>{"Config.cfg"});

    // A folder that does not exist.
    EXPECT_FALSE(paths::WriteFileAtomic((Dir / "nowhere" / "x.cfg").string(), "data", err));
    EXPECT_NE(err, "");
    EXPECT_FALSE(paths::WriteFileAtomic("", "data", err));
}

TEST_F(PathsTest, WriteFileAtomicKeepsTheOldFileWhenTheWriteFails)
{
    const fs::path target = Dir / "Config.cfg";
    Put(target, "old contents");

    // A file size limit makes the write fail part way, for root as well.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, the
    // write just fails with an error, which is the case under test.
    auto* savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be put back without
    // special rights.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string err;
    // The result is only stored here and checked after the limit and the handler are restored,
    // because the limit applies to the whole process, including any file the test's own output
    // goes to.
    const bool ok = paths::WriteFileAtomic(target.string(), std::string(1000, 'x'), err);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(err.find("write"), std::string::npos) << err;
    EXPECT_EQ(Slurp(target), "old contents");
    EXPECT_EQ(Names(), std::set<std::string>{"Config.cfg"});
}

namespace {

// What one writer saves: its number all through, big enough that a save
// renamed into place half written shows.
std::string WriterContents(int writer)
{
    // For writer 0: an "A", 262144 times "a", then CR LF. Each writer has its own letter, so a mix
    // of two saves or a cut one equals none of the whole texts.
    return std::string(1, 'A' + writer) + std::string(256 * 1024, static_cast<char>('a' + writer)) + "\r\n";
}

// Starts a process that saves its own contents over `target` again and
// again until it is killed or `rounds` saves are done; it exits 1 when any
// save failed, and goes on after one as the game does.
pid_t StartWriter(const std::string& target, int writer, int rounds)
{
    // The child is a copy of the whole test process. It must leave through _exit below, or it
    // would go on running tests and do the parent's cleanup a second time.
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string data = WriterContents(writer);
        std::string err;
        bool failed = false;
        // The save stands to the left of ||, so it runs in every round; with the operands swapped
        // it would no longer be called after the first failure.
        for (int i = 0; i < rounds; ++i)
            failed = !paths::WriteFileAtomic(target, data, err, paths::TLinks::WriteThrough) || failed;
        ::_exit(failed ? 1 : 0);
    }
    return child;
}

} // namespace

// A file system whose flock always fails, as NFS's does on a folder.
int NoFlock(int, int)
{
    errno = ENOLCK;
    return -1;
}

TEST_F(PathsTest, GamesSavingIntoOneFolderAtOnceNeverTearTheFile)
{
    const std::string target = (Dir / "Config.cfg").string();
    constexpr int kWriters = 4;
    std::set<std::string> whole{"old\r\n"};
    for (int w = 0; w < kWriters; ++w)
        whole.insert(WriterContents(w));
    auto temps = [&] {
        const std::set<std::string> names = Names();
        return std::count_if(names.begin(), names.end(),
                             [](const std::string& n) { return paths::IsTempNameOf("Config.cfg", n); });
    };

    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "with locks" : "on a file system without locks");
        paths::SetFlockForTests(locks ? nullptr : NoFlock);
        Put(target, "old\r\n");

        // Four processes save in a loop while this one reads.
        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.push_back(StartWriter(target, w, 60));
        int reads = 0, torn = 0;
        for (bool running = true; running;) {
            std::string seen;
            if (paths::ReadFile(target, seen)) {
                ++reads;
                torn += !whole.count(seen);
            }
            running = false;
            for (pid_t& pid : writers) {
                int status = 0;
                if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
                    pid = 0;
                }
                running = running || pid > 0;
            }
        }
        EXPECT_EQ(torn, 0) << "torn reads out of " << reads;
        EXPECT_EQ(temps(), 0);

        // Killed at any moment, all of them: the file is one of the whole
        // ones. Where locks work, each round's saves clear what the last
        // round's kills left, so no more than one file a killed save stays.
        unsigned seed = 12345;
        int tornFiles = 0, piledUp = 0;
        for (int round = 0; round < 40; ++round) {
            writers.clear();
            for (int w = 0; w < kWriters; ++w)
                writers.push_back(StartWriter(target, w, 1000));
            const timespec pause{0, static_cast<long>(rand_r(&seed) % 4000) * 1000};
            ::nanosleep(&pause, nullptr);
            for (pid_t pid : writers)
                ::kill(pid, SIGKILL);
            for (pid_t pid : writers)
                ::waitpid(pid, nullptr, 0);
            std::string seen;
            ASSERT_TRUE(paths::ReadFile(target, seen));
            tornFiles += !whole.count(seen);
            piledUp += temps() > kWriters;
        }
        EXPECT_EQ(tornFiles, 0);
        if (locks) {
            EXPECT_EQ(piledUp, 0) << "rounds that left more temporary files than saves were killed";
        }

        // The next save where locks work clears what the kills left.
        paths::SetFlockForTests(nullptr);
        std::string err;
        ASSERT_TRUE(paths::WriteFileAtomic(target, "new\r\n", err, paths::TLinks::WriteThrough)) << err;
        EXPECT_EQ(Slurp(target), "new\r\n");
        EXPECT_EQ(Names(), std::set<std::string>{"Config.cfg"});
    }
}

TEST_F(PathsTest, ASaveNeitherWaitsForAnotherProgramsLockNorTakesAnotherSavesFile)
{
    const fs::path target = Dir / "Config.cfg";
    Put(target, "old\r\n");
    // Another program holds the folder locked (a game stopped in the middle
    // of an earlier version's save, or `flock -s` by anyone who may read it).
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        (void)!::write(ready[1], locked ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(locked, 'y');
    // A save of a live process in the middle of its write, and a stale one of
    // a process that is gone, beside the target.
    const std::string live = "Config.cfg" + std::string(paths::kTempPrefix) + std::to_string(holder) + "-00000000000000ab" + paths::kTempEnd;
    const std::string stale = "Config.cfg" + std::string(paths::kTempPrefix) + "2147483646-00000000000000cd" + paths::kTempEnd;
    ASSERT_TRUE(paths::IsTempNameOf("Config.cfg", live));
    Put(Dir / live, "half");
    Put(Dir / stale, "half");

    std::string err;
    const bool saved = paths::WriteFileAtomic(target.string(), "new\r\n", err);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(saved) << err;
    EXPECT_EQ(Slurp(target), "new\r\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"Config.cfg", live}));
}

TEST_F(PathsTest, ASaveNeverReplacesOrDeletesWhatItDidNotMake)
{
    // A file of the user's beside a linked target, named as a temporary file
    // commonly is, survives the save.
    fs::create_directory(Dir / "kept");
    Put(Dir / "kept" / "Config.cfg", "old\r\n");
    Put(Dir / "kept" / "Config.cfg.tmp", "the user's");
    fs::create_symlink("kept/Config.cfg", Dir / "Config.cfg");
    std::string err;
    ASSERT_TRUE(paths::WriteFileAtomic((Dir / "Config.cfg").string(), "new\r\n", err, paths::TLinks::WriteThrough))
        << err;
    EXPECT_EQ(Slurp(Dir / "kept" / "Config.cfg"), "new\r\n");
    EXPECT_EQ(Slurp(Dir / "kept" / "Config.cfg.tmp"), "the user's");
    fs::remove(Dir / "Config.cfg");

    // Something other than a regular file in the target's place, directly or
    // behind a link, is left as it is and the save reports why.
    struct TCase {
        const char* What;
        bool Link;
        bool Device;
    };
    for (const TCase& c : {TCase{"a FIFO", false, false}, TCase{"a link to a FIFO", true, false},
                           TCase{"a device", false, true}, TCase{"a link to a device", true, true}}) {
        SCOPED_TRACE(c.What);
        const fs::path node = Dir / "node";
        fs::remove(node);
        // Only root may make a device node; the null device's numbers.
        if (c.Device ? ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 : ::mkfifo(node.c_str(), 0666) != 0)
            continue;
        const fs::path target = c.Link ? Dir / "linked.cfg" : node;
        if (c.Link) {
            fs::remove(target);
            fs::create_symlink("node", target);
        }
        for (paths::TLinks links : {paths::TLinks::WriteThrough, paths::TLinks::Replace}) {
            if (c.Link && links == paths::TLinks::Replace)
                continue;   // the link itself is what gets replaced
            err.clear();
            EXPECT_FALSE(paths::WriteFileAtomic(target.string(), "data", err, links));
            EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
            struct stat st {};
            ASSERT_EQ(::stat(node.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, c.Device ? S_IFCHR : S_IFIFO);
            for (const std::string& name : Names())
                EXPECT_FALSE(paths::IsTempNameOf(target.filename().string(), name)) << name;
        }
    }
}

TEST(SplitLinesTest, AcceptsCrLfAndLf)
{
    struct Case {
        std::string Data;
        std::vector<std::string> Lines;
    };
    // A line end closes a line and does not open another: "a\n" is one line, and "\n" is one empty
    // line. Just one CR is dropped before each LF, so "a\r\r\n" keeps its first.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb\n", {"a\rb"}}, // a lone CR is no line end
        {"a\r", {"a"}},       // cut between CR and LF
        {"a\r\r\n", {"a\r"}},
    };
    for (const Case& c : cases) {
        // Starts with an entry in it to show that the old contents are cleared and not added to.
        std::vector<std::string> lines{"left over"};
        paths::SplitLines(c.Data, lines);
        EXPECT_EQ(lines, c.Lines) << testing::PrintToString(c.Data);
    }
}

// ---- Advertising library stand-in ------------------------------------------

namespace {

// Counts through a pointer because the library object is destroyed when it is replaced, while the
// test still needs the count. The int must therefore outlive the library.
struct TRecordingLibrary : TAdLibrary {
    explicit TRecordingLibrary(int* calls) : Calls(calls) {}
    bool InitializeEgoset(const char*, const char*, int, int, int) override
    {
        ++*Calls;
        return true;
    }
    int* Calls;
};

} // namespace

TEST(EgosetTest, StandInDoesNotStartAndAnInstalledLibraryTakesOver)
{
    // With nothing installed, starting reports failure, the service is 0 and the zone calls can
    // still be made.
    EXPECT_FALSE(AdLibrary().InitializeEgoset("a", "b", 800, 600, 0));
    EXPECT_EQ(AdLibrary().GetEgosetService(), 0);
    AdLibrary().EnterZone("zone");
    AdLibrary().ExitZone();

    int calls = 0;
    // Ownership goes to the platform, so the test keeps no pointer to the library, only the
    // counter.
    SetAdLibrary(std::make_unique<TRecordingLibrary>(&calls));
    EXPECT_TRUE(AdLibrary().InitializeEgoset("a", "b", 800, 600, 0));
    EXPECT_EQ(calls, 1);
    SetAdLibrary(nullptr);
    EXPECT_FALSE(AdLibrary().InitializeEgoset("a", "b", 800, 600, 0));
    EXPECT_EQ(calls, 1);
}
