#include "server/VersionTokens.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace {

std::string RandomHex()
{
    unsigned char bytes[kTokenLength / 2];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random bytes");
        }
        got += static_cast<size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

} // namespace

bool IsTokenForm(std::string_view text)
{
    if (text.size() != kTokenLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

TVersionTokens::TVersionTokens(size_t capacity, std::chrono::seconds lifetime, TClock clock)
    : FCapacity(capacity < 1 ? 1 : capacity), FLifetime(lifetime), FClock(std::move(clock))
{
}

void TVersionTokens::DropOldest()
{
    FByToken.erase(FByAge.begin()->second.Token);
    FByAge.erase(FByAge.begin());
}

void TVersionTokens::DropExpired(std::chrono::steady_clock::time_point now)
{
    while (!FByAge.empty() && now - FByAge.begin()->second.At >= FLifetime)
        DropOldest();
}

std::string TVersionTokens::Issue()
{
    std::string token = RandomHex();
    const auto now = FClock();
    std::lock_guard<std::mutex> lock(FMutex);
    DropExpired(now);
    while (FByAge.size() >= FCapacity)
        DropOldest();
    const uint64_t id = FNext++;
    FByAge.emplace(id, TIssued{token, now});
    FByToken.emplace(token, id);
    return token;
}

bool TVersionTokens::Redeem(std::string_view token)
{
    const auto now = FClock();
    std::lock_guard<std::mutex> lock(FMutex);
    DropExpired(now);
    const auto it = FByToken.find(std::string(token));
    if (it == FByToken.end()) return false;
    FByAge.erase(it->second);
    FByToken.erase(it);
    return true;
}

size_t TVersionTokens::Outstanding() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FByToken.size();
}
