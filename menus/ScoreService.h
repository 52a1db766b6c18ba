#pragma once
// The publisher's online score service: a version request, whose reply must
// begin with "OK", then the score record, codec-encoded, as a second request's
// query. Both are plain GETs of one script on the service's host.
#include <optional>
#include <string>

#include "platform/Http.h"

// Where the service lives and the key character it expects in every record.
struct TScoreServiceSettings {
    // "host" or "host:port" (port 80 unless it says otherwise).
    std::string Host = "scores.kestrun.example";
    char Key = 'K';
};
extern TScoreServiceSettings ScoreServiceSettings;

// The service's address as a player writes it: "host" or "host:port", an
// IPv6 address in brackets ("[::1]", "[::1]:8080"). Gives the Host setting
// it stands for, or nothing when it is not such an address (`why` then says
// what is wrong with it).
std::optional<std::string> ParseScoreServerAddress(const std::string& value, std::string* why = nullptr);

// The settings for this run: the address from the environment variable
// KESTRUN_SCORE_SERVER, else from the first line of "scores.cfg" in the
// working directory, else the built-in one. A value that is not an address
// is reported on stderr and passed over.
TScoreServiceSettings LoadScoreServiceSettings();

// "http://<host>/cgi/version.pl?<query>"
std::string ScoreServiceUrl(const TScoreServiceSettings& settings, const std::string& query);
// The web high-score page on the service's host.
std::string WebHighScoresUrl(const TScoreServiceSettings& settings);

// The text between the fourth and the fifth "|" of a version reply; empty
// when the reply holds fewer than five.
std::string VersionReplyP(const std::string& reply);

// The score record as code page 1251 bytes (name and additional text are
// taken as UTF-8), filled with "0" after "|z=" to a multiple of 5 bytes.
std::string ScoreRecord(const std::string& playerName, int score, char key, const std::string& p,
                        const std::string& addInfo);

enum class TScoreSubmission {
    NoService,    // the version request failed or its reply did not begin with "OK"
    Sent,         // the score request was answered
    SendFailed,   // the score request failed (not reported to the player)
};

// Both requests, one after the other, on the calling thread, ending together
// within `http.TotalTimeoutMs`. `record`, when given, receives the record
// that was (or would have been) sent.
TScoreSubmission SubmitScore(const TScoreServiceSettings& settings, const THttpOptions& http,
                             const std::string& playerName, int score, const std::string& addInfo,
                             std::string* record = nullptr);
