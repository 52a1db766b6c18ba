// Sending a finished game's score to the publisher's score service.
#include "menus/ScoreService.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/TextCodec.h"
#include "shell/Unit_pr.h"

TScoreServiceSettings ScoreServiceSettings;

namespace {

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_';
}

bool IsIPv6Char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool AllOf(const std::string& s, bool (*ok)(char))
{
    for (const char c : s)
        if (!ok(c))
            return false;
    return true;
}

std::optional<std::string> Refuse(std::string* why, const char* reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

// The address from one source, or nothing (said on stderr) when it is not one.
std::optional<std::string> AddressFrom(const char* source, const std::string& raw)
{
    // Editors leave spaces and line ends around a value; only what is
    // between them is the address.
    const std::string value = text::Trim(raw);
    std::string why;
    std::optional<std::string> host = ParseScoreServerAddress(value, &why);
    if (!host)
        std::fprintf(stderr, "Score service: %s \"%s\" ignored: %s (write host or host:port)\n", source,
                     value.c_str(), why.c_str());
    return host;
}

} // namespace

std::optional<std::string> ParseScoreServerAddress(const std::string& value, std::string* why)
{
    if (value.empty())
        return Refuse(why, "empty");
    // The usual mistakes first, so that the message names them.
    if (value.find("://") != std::string::npos)
        return Refuse(why, "a scheme is not part of it");
    if (value.find_first_of(" \t") != std::string::npos)
        return Refuse(why, "a space");
    if (value.find('/') != std::string::npos)
        return Refuse(why, "a path is not part of it");
    if (value.find('@') != std::string::npos)
        return Refuse(why, "a user name is not part of it");

    std::string host, port;
    if (value[0] == '[') {
        const size_t close = value.find(']');
        if (close == std::string::npos)
            return Refuse(why, "an IPv6 address without its closing bracket");
        host = value.substr(0, close + 1);
        const std::string inside = value.substr(1, close - 1);
        if (inside.find(':') == std::string::npos || !AllOf(inside, IsIPv6Char))
            return Refuse(why, "not an IPv6 address in the brackets");
        const std::string rest = value.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':')
                return Refuse(why, "something after the brackets that is not a port");
            port = rest.substr(1);
            if (port.empty())
                return Refuse(why, "an empty port");
        }
    } else {
        const size_t colon = value.find(':');
        if (colon != std::string::npos && value.find(':', colon + 1) != std::string::npos)
            return Refuse(why, "more than one \":\" (an IPv6 address goes in brackets)");
        host = value.substr(0, colon);
        if (colon != std::string::npos) {
            port = value.substr(colon + 1);
            if (port.empty())
                return Refuse(why, "an empty port");
        }
        if (host.empty())
            return Refuse(why, "no host");
        if (!AllOf(host, IsNameChar))
            return Refuse(why, "a character no host name holds");
    }
    if (port.empty())
        return host;
    const bool digits = port.size() <= 5 && AllOf(port, [](char c) { return c >= '0' && c <= '9'; });
    const long number = digits ? std::strtol(port.c_str(), nullptr, 10) : 0;
    if (number < 1 || number > 65535)
        return Refuse(why, "the port is not a number from 1 to 65535");
    return host + ":" + std::to_string(number);
}

TScoreServiceSettings LoadScoreServiceSettings()
{
    TScoreServiceSettings settings;
    if (const char* env = std::getenv("KESTRUN_SCORE_SERVER")) {
        if (std::optional<std::string> host = AddressFrom("KESTRUN_SCORE_SERVER", env)) {
            settings.Host = *host;
            return settings;
        }
    }
    std::string text;
    if (paths::FileExists("scores.cfg") && paths::ReadFile("scores.cfg", text)) {
        std::vector<std::string> lines;
        paths::SplitLines(text, lines);
        std::string first = lines.empty() ? "" : lines[0];
        // A Windows editor may begin the file with a byte-order mark.
        if (first.rfind("\xEF\xBB\xBF", 0) == 0)
            first.erase(0, 3);
        if (std::optional<std::string> host = AddressFrom("scores.cfg", first))
            settings.Host = *host;
    }
    return settings;
}

std::string ScoreServiceUrl(const TScoreServiceSettings& settings, const std::string& query)
{
    return "http://" + settings.Host + "/cgi/version.pl?" + query;
}

std::string WebHighScoresUrl(const TScoreServiceSettings& settings)
{
    return ScoreServiceUrl(settings, "prg=Kestrun&show&type=0");
}

std::string VersionReplyP(const std::string& reply)
{
    // Five times: cut at the first "|", keep the part before it as P.
    std::string rest = reply;
    std::string p;
    for (int i = 0; i < 5; ++i) {
        const size_t bar = rest.find('|');
        if (bar == std::string::npos) {
            p.clear();
        } else {
            p = rest.substr(0, bar);
            rest = rest.substr(bar + 1);
        }
    }
    return p;
}

std::string ScoreRecord(const std::string& playerName, int score, char key, const std::string& p,
                        const std::string& addInfo)
{
    std::string record = "type=0";
    record += "|name=" + text::Utf8ToCp1251(playerName);
    record += "|score=" + std::to_string(score);
    record += "|key=";
    record += key;
    record += "|p=" + p;
    record += "|add=" + text::Utf8ToCp1251(addInfo);
    record += "|z=";
    // A whole number of 5-byte groups encodes without leading zero bits.
    while (record.size() % 5 != 0)
        record += '0';
    return record;
}

TScoreSubmission SubmitScore(const TScoreServiceSettings& settings, const THttpOptions& http,
                             const std::string& playerName, int score, const std::string& addInfo,
                             std::string* record)
{
    // One deadline for both requests: the player waits for the submission,
    // not for each request of it.
    const THttpDeadline deadline = HttpDeadline(http);
    // The version check: a failed request leaves the reply empty.
    const THttpResult version = HttpGet(ScoreServiceUrl(settings, "version&prg=Kestrun"), http, deadline);
    const std::string reply = version.Ok ? version.Body : std::string();
    // Only a reply beginning with "OK" says the service takes scores.
    if (reply.compare(0, 2, "OK") != 0) {
        if (!version.Ok)
            std::fprintf(stderr, "Score service: version request failed (%s)\n", version.Error.c_str());
        return TScoreSubmission::NoService;
    }
    // The record carries a value of the reply back, encoded as the service decodes it.
    const std::string bytes = ScoreRecord(playerName, score, settings.Key, VersionReplyP(reply), addInfo);
    if (record)
        *record = bytes;
    const std::string encoded = BitStringToBase32(BytesToBitString(bytes));
    // The score request; its reply is not read.
    const THttpResult sent = HttpGet(ScoreServiceUrl(settings, "hs&prg=Kestrun&inf=" + encoded), http, deadline);
    return sent.Ok ? TScoreSubmission::Sent : TScoreSubmission::SendFailed;
}

void TForm1::CheckVersionAndSendScore()
{
    // The requests, and the message box after a failed one, run here on the
    // UI thread, so nothing of the game moves meanwhile; the window keeps
    // answering the desktop and showing the last frame.
    TBusyWait busy(OmegaScreen1);
    THttpOptions http = IdHTTP1;
    http.WhileWaiting = [&busy] { busy.Pass(); };
    const TScoreSubmission result = SubmitScore(ScoreServiceSettings, http, PlayerName, Score, AddInfo);
    if (result == TScoreSubmission::NoService)
        busy.Message("Can't connect to server!");
    busy.End();
}
