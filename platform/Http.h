#pragma once
#include <chrono>
#include <functional>
#include <string>

// An HTTP GET (http and https only, redirects not followed) with a connect
// limit, a deadline and a cap on the reply's size. It runs on the calling
// thread and returns when the reply is in or the deadline has passed; while
// it waits it calls WhileWaiting every few milliseconds, so that a caller on
// the UI thread can keep its window answering the desktop.
struct THttpOptions {
    long ConnectTimeoutMs = 5000;
    // The time a request may take; requests that share one deadline
    // (HttpDeadline) may take this long together.
    long TotalTimeoutMs = 10000;
    size_t MaxBytes = 4096;
    std::string UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
    std::string Accept = "text/html, */*";
    std::string ContentType = "text/html";
    std::function<void()> WhileWaiting;
};

struct THttpResult {
    bool Ok = false;         // a whole reply with status 2xx arrived in time
    long Status = 0;         // 0 when no reply arrived
    std::string Body;        // at most MaxBytes
    std::string Error;       // why not Ok: "timed out", "reply too large", "HTTP status 404", ...
};

using THttpDeadline = std::chrono::steady_clock::time_point;
// TotalTimeoutMs from now.
THttpDeadline HttpDeadline(const THttpOptions& options);

// A reply longer than MaxBytes keeps its first MaxBytes and is not Ok
// ("reply too large"). An empty UserAgent, Accept or ContentType sends no
// header of that name.
THttpResult HttpGet(const std::string& url, const THttpOptions& options = {});
// The same, ending by `deadline`; the connection must stand within
// ConnectTimeoutMs and within the deadline. A deadline already past fails
// at once ("timed out") without sending anything.
THttpResult HttpGet(const std::string& url, const THttpOptions& options, THttpDeadline deadline);
// Percent-encodes a query parameter value: everything but the unreserved
// characters A-Z a-z 0-9 - . _ ~ (RFC 3986) becomes %XX.
std::string UrlEncode(const std::string& s);
