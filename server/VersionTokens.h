#pragma once
// The values the version reply hands out for the game to copy into its
// record. Each is random, good for a few minutes and taken back by the first
// record that carries it, so a record cannot be sent twice.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// 16 random bytes as 32 lower-case hex digits: never a "|", which would
// break the version reply and the record apart.
constexpr size_t kTokenLength = 32;
bool IsTokenForm(std::string_view text);

class TVersionTokens {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // At most `capacity` tokens are kept; past that the oldest goes, so a
    // flood of version requests cannot grow the memory.
    explicit TVersionTokens(size_t capacity = 10000, std::chrono::seconds lifetime = std::chrono::minutes(5),
                            TClock clock = std::chrono::steady_clock::now);

    std::string Issue();
    // True once for a token that was issued and has not run out.
    bool Redeem(std::string_view token);
    size_t Outstanding() const;
    std::chrono::seconds Lifetime() const { return FLifetime; }

private:
    void DropOldest();
    void DropExpired(std::chrono::steady_clock::time_point now);

    struct TIssued {
        std::string Token;
        std::chrono::steady_clock::time_point At;
    };
    const size_t FCapacity;
    const std::chrono::seconds FLifetime;
    const TClock FClock;
    mutable std::mutex FMutex;
    uint64_t FNext = 0;
    std::map<uint64_t, TIssued> FByAge;               // oldest first
    std::unordered_map<std::string, uint64_t> FByToken;
};
