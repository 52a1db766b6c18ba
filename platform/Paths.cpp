#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <cstdio>
#include <dirent.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace paths {

namespace {

std::string Reason(const char* what, const std::string& path, int error)
{
    return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// `name` as seen from the folder `folder`.
std::string Beside(const std::string& folder, const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The file that symbolic links lead to (it may not exist yet). A loop of
// links gives back the path itself, which the save then refuses.
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return current;
        target.resize(static_cast<size_t>(n));
        current = Beside(FolderOf(current), target);
    }
    return path;
}

int (*Flock)(int, int) = ::flock;

// A name no other save uses: the process and 64 random bits. The pid lets a
// later save tell a save that died part way from one still running.
std::string TempName(const std::string& path)
{
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        static std::atomic<uint64_t> counter{0};
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        bits = (static_cast<uint64_t>(now.tv_sec) << 30) ^ static_cast<uint64_t>(now.tv_nsec) ^ (++counter << 48);
    }
    char middle[48];
    std::snprintf(middle, sizeof middle, "%ld-%016llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(bits));
    return path + kTempPrefix + middle + kTempEnd;
}

// The pid in `name` when it is a temporary name TempName made for
// `fileName`, else 0.
pid_t TempOwner(const std::string& fileName, const std::string& name)
{
    const std::string prefix = fileName + kTempPrefix;
    const size_t endLen = std::strlen(kTempEnd);
    if (name.size() <= prefix.size() + endLen || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - endLen, endLen, kTempEnd) != 0)
        return 0;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - endLen);
    if (middle.find_first_not_of("0123456789abcdef-") != std::string::npos)
        return 0;
    const size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10)
        return 0;
    long long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (middle[i] < '0' || middle[i] > '9')
            return 0;
        pid = pid * 10 + (middle[i] - '0');
    }
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files of `path` that saves killed part way left.
// One is stale only when its process is gone and its lock can be had: a live
// save holds the lock on its file until the rename. Where locks cannot be
// had (NFS emulates flock with byte-range locks, which a file opened for
// reading cannot take) nothing is removed; the files wait for a later save
// on a folder that locks. Never waits for anything.
void ClearStaleTemps(const std::string& folder, const std::string& path)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;   // a folder that cannot be read (mode 0300): left for later
    const size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == base + kLegacyTemp) {
            // An earlier version's one name, written only under a lock of
            // the whole folder: removed only when that lock is free.
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0 && Flock(fd, LOCK_EX | LOCK_NB) == 0)
                ::unlink(Beside(folder, name).c_str());
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        const pid_t owner = TempOwner(base, name);
        if (owner == 0 || owner == ::getpid() || !(::kill(owner, 0) != 0 && errno == ESRCH))
            continue;
        const std::string full = Beside(folder, name);
        const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        if (Flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
            && ::lstat(full.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlink(full.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

std::string Map(const std::string& gamePath)
{
    std::string path = gamePath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool FileExists(const std::string& gamePath)
{
    struct stat st {};
    return ::stat(Map(gamePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TReadResult ReadFileAtMost(const std::string& path, size_t limit, std::string& out, const std::atomic<bool>* stop,
                           long long* fileBytes)
{
    // Not blocking: a FIFO is refused below, never waited on at the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return TReadResult::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TReadResult::Unreadable;
    }
    if (fileBytes)
        *fileBytes = st.st_size;
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return TReadResult::TooLarge;
    }
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size) + 1);
    TReadResult result = TReadResult::Read;
    char buffer[65536];
    for (;;) {
        if (stop && stop->load()) {
            result = TReadResult::Stopped;
            break;
        }
        // One byte past the limit shows a file that grew since it was measured.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - data.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = TReadResult::Unreadable;
            break;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
        if (data.size() > limit) {
            if (fileBytes)
                *fileBytes = -1;   // how much more is not known
            result = TReadResult::TooLarge;
            break;
        }
    }
    ::close(fd);
    if (result == TReadResult::Read)
        out = std::move(data);
    return result;
}

bool ReadFile(const std::string& gamePath, std::string& out)
{
    return ReadFileAtMost(Map(gamePath), std::numeric_limits<size_t>::max() - 1, out) == TReadResult::Read;
}

bool WriteFileAtomic(const std::string& gamePath, const std::string& data, std::string& err, TLinks links)
{
    const std::string named = Map(gamePath);
    if (named.empty() || named.back() == '/') {
        err = "no file name in \"" + named + "\"";
        return false;
    }
    const std::string path = links == TLinks::WriteThrough ? FollowLinks(named) : named;

    // A device, a FIFO or a folder in the file's place is not ours to
    // replace; a link is, only where the caller asked for links to be replaced.
    struct stat old {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode) && !(links == TLinks::Replace && S_ISLNK(old.st_mode))) {
        err = "\"" + path + "\" is not a regular file; it is left as it is";
        return false;
    }

    // Every save writes a file of its own beside the target (the rename below
    // stays within one file system) and renames it into place, so saves of
    // several games at once never meet half way and none waits for another.
    const std::string folder = FolderOf(path);
    ClearStaleTemps(folder, path);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = TempName(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        err = Reason("cannot create a temporary file in", folder, errno);
        return false;
    }
    // Held until the file is renamed or removed: tells a later save this one
    // is alive. Without locks the save goes on all the same.
    Flock(fd, LOCK_EX | LOCK_NB);

    // The new file keeps the old one's permissions.
    if (exists && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    auto fail = [&](const char* what, const std::string& subject, int error) {
        ::unlink(temp.c_str());
        if (fd >= 0)
            ::close(fd);
        err = Reason(what, subject, error);
        return false;
    };

    if (!WriteAll(fd, data.data(), data.size()))
        return fail("cannot write", temp, errno);
    if (::fsync(fd) != 0)
        return fail("cannot flush", temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot replace", path, errno);
    // The data reached the disk at the flush; a late close error loses nothing.
    ::close(fd);

    // Make the rename itself durable; a folder that cannot be synced is no
    // reason to report the written file as lost.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    err.clear();
    return true;
}

bool IsTempNameOf(const std::string& fileName, const std::string& name)
{
    return name == fileName + kLegacyTemp || TempOwner(fileName, name) != 0;
}

void SetFlockForTests(int (*flock)(int, int))
{
    Flock = flock ? flock : ::flock;
}

void SplitLines(const std::string& data, std::vector<std::string>& lines)
{
    lines.clear();
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        const size_t next = end == std::string::npos ? data.size() : end + 1;
        if (end == std::string::npos)
            end = data.size();
        // A CR belongs to the line end only right before LF, or as the very
        // last byte (a file cut between the CR and the LF).
        size_t stop = end;
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        lines.emplace_back(data, start, stop - start);
        start = next;
    }
}

} // namespace paths
