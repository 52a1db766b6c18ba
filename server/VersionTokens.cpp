#include "server/VersionTokens.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "server/ScoreRecord.h"

namespace {

// A value: the time it was issued (8 bytes, big-endian), 16 random bytes that
// make it one of its own, and the MAC of those 24, all as lower-case hex.
constexpr size_t kTimeBytes = 8;
constexpr size_t kSignedBytes = kTimeBytes + 16;
constexpr size_t kTokenBytes = kSignedBytes + crypto_auth_BYTES;
static_assert(kTokenLength == 2 * kTokenBytes, "the record decoder takes values of this length");
static_assert(kTokenSecretBytes == crypto_auth_KEYBYTES);

void StartSodium()
{
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string Why(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// The secret in `fd`, which must hold exactly that many bytes.
TTokenSecret ReadSecret(int fd, const std::string& path)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0) throw std::runtime_error(Why("cannot read the secret", path));
    if (S_ISDIR(st.st_mode)) throw std::runtime_error("the secret " + path + " is a folder, not a file");
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("the secret " + path + " is not a regular file");
    if (st.st_size != static_cast<off_t>(kTokenSecretBytes))
        throw std::runtime_error("the secret " + path + " holds " + std::to_string(st.st_size) + " bytes, not "
                                 + std::to_string(kTokenSecretBytes)
                                 + ": damaged or not this service's (with it moved away a new one is made, and"
                                   " the values handed out before are refused)");
    TTokenSecret secret{};
    size_t got = 0;
    while (got < secret.size()) {
        const ssize_t n = ::read(fd, secret.data() + got, secret.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(Why("cannot read the secret", path));
        if (n == 0) throw std::runtime_error("the secret " + path + " ended early");
        got += static_cast<size_t>(n);
    }
    return secret;
}

// Writes a fresh secret whole under a name of its own and links it to `path`,
// so that a reader never finds it half-written. False when another service
// linked its own first: that one is the secret.
bool CreateSecret(const std::string& path, TTokenSecret& secret)
{
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".new-XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);   // 0600
    if (fd < 0) throw std::runtime_error(Why("cannot make the secret", path));
    randombytes_buf(secret.data(), secret.size());
    size_t put = 0;
    bool ok = true;
    while (ok && put < secret.size()) {
        const ssize_t n = ::write(fd, secret.data() + put, secret.size() - put);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) put += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    int e = errno;
    ::close(fd);
    bool linked = false;
    if (ok) {
        linked = ::link(temp.data(), path.c_str()) == 0;
        e = errno;
        ok = linked || e == EEXIST;
    }
    ::unlink(temp.data());
    if (!ok) {
        errno = e;
        throw std::runtime_error(Why("cannot make the secret", path));
    }
    if (linked) {
        // The new name on the disk too, before any value issued under it.
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return linked;
}

char HexDigit(unsigned v)
{
    return "0123456789abcdef"[v & 15];
}

int HexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

} // namespace

TTokenSecret LoadOrCreateTokenSecret(const std::string& path)
{
    StartSodium();
    // Bounded: the file would have to vanish between our link and our read each time.
    for (int round = 0; round < 3; ++round) {
        // Not blocking: a FIFO put there is refused, not waited on.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            try {
                const TTokenSecret secret = ReadSecret(fd, path);
                ::close(fd);
                return secret;
            } catch (...) {
                ::close(fd);
                throw;
            }
        }
        if (errno != ENOENT) throw std::runtime_error(Why("cannot read the secret", path));
        TTokenSecret secret{};
        if (CreateSecret(path, secret)) return secret;
    }
    throw std::runtime_error("the secret " + path + " keeps disappearing");
}

TVersionTokens::TVersionTokens(const TTokenSecret& secret, std::chrono::seconds lifetime)
    : FSecret(secret), FLifetime(lifetime)
{
    StartSodium();
}

std::string TVersionTokens::Issue(long long now) const
{
    unsigned char raw[kTokenBytes];
    const auto time = static_cast<unsigned long long>(now);
    for (size_t i = 0; i < kTimeBytes; ++i) raw[i] = static_cast<unsigned char>(time >> (8 * (kTimeBytes - 1 - i)));
    randombytes_buf(raw + kTimeBytes, kSignedBytes - kTimeBytes);
    crypto_auth(raw + kSignedBytes, raw, kSignedBytes, FSecret.data());
    std::string hex;
    hex.reserve(kTokenLength);
    for (unsigned char b : raw) {
        hex += HexDigit(b >> 4);
        hex += HexDigit(b);
    }
    return hex;
}

TTokenCheck TVersionTokens::Check(std::string_view token, long long now, long long* issued) const
{
    if (!IsTokenForm(token)) return TTokenCheck::Forged;
    unsigned char raw[kTokenBytes];
    for (size_t i = 0; i < kTokenBytes; ++i)
        raw[i] = static_cast<unsigned char>(HexValue(token[2 * i]) << 4 | HexValue(token[2 * i + 1]));
    if (crypto_auth_verify(raw + kSignedBytes, raw, kSignedBytes, FSecret.data()) != 0) return TTokenCheck::Forged;
    unsigned long long time = 0;
    for (size_t i = 0; i < kTimeBytes; ++i) time = time << 8 | raw[i];
    // Only this secret's holders wrote it, so it is one of their clocks' readings.
    // Wide enough that no time, nor any clock's reading, overflows the age.
    const auto at = static_cast<long long>(time);
    const __int128 age = static_cast<__int128>(now) - at;
    if (age < -kSkewSeconds) return TTokenCheck::FromTheFuture;
    if (age >= FLifetime.count()) return TTokenCheck::Expired;
    if (issued) *issued = at;
    return TTokenCheck::Good;
}
