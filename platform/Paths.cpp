#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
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
// links is left as it is and gets replaced like any file.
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

// An exclusive lock on a folder, held across processes, with a bounded wait:
// a game stopped in the middle of a save must not freeze the others for ever.
// A folder that cannot be locked (a file system without flock) is saved to
// without one, as a lone game does.
class TFolderLock {
public:
    explicit TFolderLock(const std::string& folder)
    {
        FFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (FFd < 0) {
            FHeld = errno != ENOENT && errno != ENOTDIR;
            if (!FHeld)
                FError = Reason("cannot open the folder", folder, errno);
            return;
        }
        for (int waited = 0;; ++waited) {
            if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) {
                FHeld = true;
                return;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK) {
                FHeld = true;
                return;
            }
            if (waited >= kWaitMs) {
                FError = "another program kept \"" + folder + "\" locked for "
                         + std::to_string(kWaitMs / 1000) + " s";
                return;
            }
            const timespec ms{0, 1000000};
            ::nanosleep(&ms, nullptr);
        }
    }
    ~TFolderLock()
    {
        if (FFd >= 0)
            ::close(FFd);   // lets go of the lock
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    bool Held() const { return FHeld; }
    int Fd() const { return FFd; }
    const std::string& Error() const { return FError; }

private:
    static constexpr int kWaitMs = 10000;
    int FFd = -1;
    bool FHeld = false;
    std::string FError;
};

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

    // Saves into one folder take turns, across processes too: the temporary
    // file below is only made, written and renamed by the save holding the
    // folder's lock, so no save renames another's half-written file into
    // place. A killed save lets go of the lock with its process.
    static std::mutex turns;
    const std::lock_guard<std::mutex> turn(turns);
    const std::string folder = FolderOf(path);
    TFolderLock lock(folder);
    if (!lock.Held()) {
        err = lock.Error();
        return false;
    }

    // A device, a FIFO or a folder in the file's place is not ours to
    // replace; a link is, only where the caller asked for links to be replaced.
    struct stat old {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode) && !(links == TLinks::Replace && S_ISLNK(old.st_mode))) {
        err = "\"" + path + "\" is not a regular file; it is left as it is";
        return false;
    }

    // One temporary name per file, beside it, so the rename below stays within
    // one file system; a save that was killed part way leaves at most this
    // one behind, and the next save starts it afresh.
    const std::string temp = path + kTempSuffix;
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = Reason("cannot create a temporary file in", folder, errno);
        return false;
    }

    // The new file keeps the old one's permissions.
    if (exists && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    auto fail = [&](const char* what, const std::string& subject, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        err = Reason(what, subject, error);
        return false;
    };

    if (!WriteAll(fd, data.data(), data.size()))
        return fail("cannot write", temp, errno);
    if (::fsync(fd) != 0)
        return fail("cannot flush", temp, errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail("cannot close", temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot replace", path, errno);

    // Make the rename itself durable; a folder that cannot be synced is no
    // reason to report the written file as lost.
    if (lock.Fd() >= 0)
        ::fsync(lock.Fd());
    err.clear();
    return true;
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
