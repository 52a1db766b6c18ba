#pragma once
#include <string>

// A blocking HTTP GET with a connect and a whole-request time-out and a cap
// on the reply's size.
struct THttpOptions {
    long ConnectTimeoutMs = 5000;
    long TotalTimeoutMs = 10000;
    size_t MaxBytes = 4096;
    std::string UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
    std::string Accept = "text/html, */*";
    std::string ContentType = "text/html";
};

struct THttpResult {
    bool Ok = false;         // a reply with status 2xx arrived in time
    long Status = 0;
    std::string Body;        // at most MaxBytes
    std::string Error;
};

THttpResult HttpGet(const std::string& url, const THttpOptions& options = {});
// Percent-encodes a query parameter value.
std::string UrlEncode(const std::string& s);
