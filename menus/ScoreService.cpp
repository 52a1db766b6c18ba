// Sending a finished game's score to the publisher's score service.
#include "menus/ScoreService.h"

#include <cstdio>

#include "platform/Forms.h"
#include "platform/Text.h"
#include "shell/TextCodec.h"
#include "shell/Unit_pr.h"

TScoreServiceSettings ScoreServiceSettings;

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
    // The requests run here on the UI thread, so nothing of the game moves
    // meanwhile; the window keeps answering the desktop and showing the last
    // frame.
    TBusyWait busy([this] { OmegaScreen1.PresentLastFrame(); });
    THttpOptions http = IdHTTP1;
    http.WhileWaiting = [&busy] { busy.Pass(); };
    const TScoreSubmission result = SubmitScore(ScoreServiceSettings, http, PlayerName, Score, AddInfo);
    busy.End();
    if (result == TScoreSubmission::NoService)
        ShowMessage("Can't connect to server!");
}
