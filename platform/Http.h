#pragma once
#include <string>

// A blocking HTTP GET (http and https only, redirects not followed) with a
// connect and a whole-request time-out and a cap on the reply's size.
struct THttpOptions {
    long ConnectTimeoutMs = 5000;
    long TotalTimeoutMs = 10000;
    size_t MaxBytes = 4096;
    std::string UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
    std::string Accept = "text/html, */*";
    std::string ContentType = "text/html";
};

struct THttpResult {
    bool Ok = false;         // a whole reply with status 2xx arrived in time
    long Status = 0;         // 0 when no reply arrived
    std::string Body;        // at most MaxBytes
    std::string Error;       // why not Ok: "timed out", "reply too large", "HTTP status 404", ...
};

// A reply longer than MaxBytes keeps its first MaxBytes and is not Ok
// ("reply too large"). An empty UserAgent, Accept or ContentType sends no
// header of that name.
THttpResult HttpGet(const std::string& url, const THttpOptions& options = {});
// Percent-encodes a query parameter value: everything but the unreserved
// characters A-Z a-z 0-9 - . _ ~ (RFC 3986) becomes %XX.
std::string UrlEncode(const std::string& s);
