#pragma once
// The values the version reply hands out for the game to copy into its
// record. Each carries the time it was issued and a MAC under a secret kept
// beside the database, so a value is checked without anything kept per value
// issued: a flood of version requests pushes nothing out, and a restart, or
// another service on the same database, takes the values handed out before.
// That a value was used is kept in the database with the score it brought.
#include <array>
#include <chrono>
#include <limits>
#include <string>
#include <string_view>

constexpr size_t kTokenSecretBytes = 32;
using TTokenSecret = std::array<unsigned char, kTokenSecretBytes>;

// The secret in `path`, made of fresh random bytes when there is none yet.
// Services starting at once all end up with the same one. Throws
// std::runtime_error saying why when the file cannot be read or made, or does
// not hold a secret: it is never replaced, which would refuse every value
// handed out under it.
TTokenSecret LoadOrCreateTokenSecret(const std::string& path);

enum class TTokenCheck { Good, Forged, Expired, FromTheFuture };

class TVersionTokens {
public:
    // How far a value's time may lie ahead of the clock that checks it:
    // services behind one database whose clocks differ by a few minutes.
    static constexpr long long kSkewSeconds = 300;
    // How long a used value is remembered: far longer than any value is good
    // for, so that a clock stepped back or a service lagging behind the one
    // that took it still finds it used. A day of them is a few kilobytes.
    static constexpr long long kKeepUsedSeconds = 24 * 60 * 60;

    explicit TVersionTokens(const TTokenSecret& secret, std::chrono::seconds lifetime = std::chrono::minutes(5));

    // Times are seconds since 1970.
    std::string Issue(long long now) const;
    // `issued` receives the value's time when it is Good.
    TTokenCheck Check(std::string_view token, long long now, long long* issued = nullptr) const;
    std::chrono::seconds Lifetime() const { return FLifetime; }
    // Used values issued before this are no longer kept.
    static long long ForgetBefore(long long now)
    {
        return now < std::numeric_limits<long long>::min() + kKeepUsedSeconds ? std::numeric_limits<long long>::min()
                                                                               : now - kKeepUsedSeconds;
    }

private:
    TTokenSecret FSecret;
    std::chrono::seconds FLifetime;
};
