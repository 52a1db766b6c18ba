#pragma once
#include <string>
#include <vector>

// Paths in the game are written the Windows way ("Data\data1.oil"), relative
// to the working directory; this maps them for the file system.
namespace paths {

// Backslashes become "/"; nothing else changes.
std::string Map(const std::string& gamePath);
// A regular file (not a folder).
bool FileExists(const std::string& gamePath);
// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& gamePath, std::string& out);
// What a write does with a target that is a symbolic link: replace the link
// by the new file, or write through it, so the file it names gets the new
// contents and the link stays.
enum class TLinks { Replace, WriteThrough };
// The temporary file a write makes beside the file written: "<name>" + this.
inline constexpr const char* kTempSuffix = ".kestrun-save.tmp";
// Writes a temporary file beside the file written, flushes it and renames it
// over that file, so a crash never leaves a truncated file; writes into one
// folder take turns across processes. A target that is not a regular file
// (a folder, a device, a FIFO; with TLinks::Replace a link is replaced) is
// refused. false on failure (the old file is kept) and err says why.
bool WriteFileAtomic(const std::string& gamePath, const std::string& data, std::string& err,
                     TLinks links = TLinks::Replace);
// Splits a text into lines (replacing `lines`), accepting CR LF or LF; a last
// line without an end counts, an empty text gives no lines. A CR elsewhere
// stays in its line.
void SplitLines(const std::string& data, std::vector<std::string>& lines);

} // namespace paths
