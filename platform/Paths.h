#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// Paths in the game are written the Windows way ("Data\data1.oil"), relative
// to the working directory; this maps them for the file system.
namespace paths {

// Backslashes become "/"; nothing else changes.
std::string Map(const std::string& gamePath);
// A regular file (not a folder).
bool FileExists(const std::string& gamePath);
// Reads a whole file; false when it cannot be read (not a regular file,
// missing, unreadable); `out` is then left as it was.
bool ReadFile(const std::string& gamePath, std::string& out);
enum class TReadResult { Read, Unreadable, TooLarge, Stopped };
// Reads the regular file `path` (a file system path, not a game one) of at
// most `limit` bytes, never reading more than limit + 1: one that grew past
// the limit while it was read is not read any further. `stop`, when given, is
// looked at between pieces. `fileBytes` gets the size the file had when
// opened, -1 when it grew past the limit. `out` changes only when Read.
TReadResult ReadFileAtMost(const std::string& path, size_t limit, std::string& out,
                           const std::atomic<bool>* stop = nullptr, long long* fileBytes = nullptr);
// What a write does with a target that is a symbolic link: replace the link
// by the new file, or write through it, so the file it names gets the new
// contents and the link stays.
enum class TLinks { Replace, WriteThrough };
// The temporary files a write makes beside the file written:
// "<name>" + kTempPrefix + "<pid>-<16 hex digits>" + kTempEnd, one per save.
inline constexpr const char* kTempPrefix = ".kestrun-save.";
inline constexpr const char* kTempEnd = ".tmp";
// The one temporary name of earlier versions: "<name>" + this.
inline constexpr const char* kLegacyTemp = ".kestrun-save.tmp";
// `name` (a file name, no folder) is one of the temporary names of `fileName`.
bool IsTempNameOf(const std::string& fileName, const std::string& name);
// Writes a temporary file of its own beside the file written, flushes it and
// renames it over that file, so a crash never leaves a truncated file and
// saves of several processes at once never tear it; no save waits for
// another. Temporary files of saves killed part way are cleared by a later
// save. A target that is not a regular file (a folder, a device, a FIFO;
// with TLinks::Replace a link is replaced) is refused. false on failure (the
// old file is kept) and err says why.
bool WriteFileAtomic(const std::string& gamePath, const std::string& data, std::string& err,
                     TLinks links = TLinks::Replace);
// Tests: stands in for flock(2), to play a file system without locks
// (nullptr puts flock back).
void SetFlockForTests(int (*flock)(int, int));
// Splits a text into lines (replacing `lines`), accepting CR LF or LF; a last
// line without an end counts, an empty text gives no lines. A CR elsewhere
// stays in its line.
void SplitLines(const std::string& data, std::vector<std::string>& lines);

} // namespace paths
