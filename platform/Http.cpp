/*
 * Drives one curl easy handle through a multi handle in short waits, so the calling thread gets
 * control back between them. The two-argument HttpGet only makes a deadline and hands over to the
 * other, which loops until curl reports the end or time runs out and then turns the outcome into
 * Ok or Error. WriteReply fills Body while curl_multi_perform runs, so a failed request can still
 * carry bytes.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

struct TReplySink {
    std::string* Body;
    size_t MaxBytes;
    bool TooLarge = false;
};

// Keeps the first MaxBytes of the reply and ends the transfer at once when
// more arrive: a reply past the cap is a fault of the server, not something
// to read on.
size_t WriteReply(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TReplySink*>(user);
    const size_t n = size * count;
    // Body starts empty and is never let past MaxBytes, so this cannot wrap below zero. With a cap
    // of 4096 and 4000 bytes held, room is 96: a block of 96 still passes, a block of 200 adds 96
    // and stops.
    const size_t room = sink->MaxBytes - sink->Body->size();
    if (n > room) {
        sink->Body->append(data, room);
        sink->TooLarge = true;
        return 0; // aborts the transfer
    }
    sink->Body->append(data, n);
    return n;
}

void InitCurlOnce()
{
    // Makes concurrent first requests wait for one curl_global_init.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

THttpDeadline HttpDeadline(const THttpOptions& options)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(options.TotalTimeoutMs);
}

THttpResult HttpGet(const std::string& url, const THttpOptions& options)
{
    return HttpGet(url, options, HttpDeadline(options));
}

THttpResult HttpGet(const std::string& url, const THttpOptions& options, THttpDeadline deadline)
{
    using namespace std::chrono;
    THttpResult result;
    // Rounded up, so 0.3 ms left counts as 1. A 0 must not reach CURLOPT_TIMEOUT_MS below, where
    // it means no limit at all.
    const long leftMs = static_cast<long>(ceil<milliseconds>(deadline - steady_clock::now()).count());
    if (leftMs <= 0) {
        result.Error = "timed out";
        return result;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    CURLM* multi = curl ? curl_multi_init() : nullptr;
    if (!multi) {
        if (curl)
            curl_easy_cleanup(curl);
        result.Error = "cannot start an HTTP request";
        return result;
    }

    curl_slist* headers = nullptr;
    // "Accept:" alone drops curl's own default header.
    headers = curl_slist_append(headers, options.Accept.empty() ? "Accept:" : ("Accept: " + options.Accept).c_str());
    if (!options.ContentType.empty())
        headers = curl_slist_append(headers, ("Content-Type: " + options.ContentType).c_str());

    TReplySink sink{&result.Body, options.MaxBytes};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // curl keeps the same limits itself; the loop below holds the deadline
    // also where curl would not look at the clock.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, std::min(options.ConnectTimeoutMs, leftMs)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, leftMs);
    if (!options.UserAgent.empty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, options.UserAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_multi_add_handle(multi, curl);

    // Short slices, so that the caller's window is looked after between them.
    constexpr long kSliceMs = 10;
    // Stays at this value when the loop ends by the deadline; done tells that apart from a timeout
    // curl reported itself.
    CURLcode code = CURLE_OPERATION_TIMEDOUT;
    bool done = false;
    for (;;) {
        int running = 0;
        const CURLMcode multiCode = curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                code = message->data.result;
                done = true;
            }
        if (done)
            break;
        if (multiCode != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            std::snprintf(errorText, sizeof errorText, "%s", curl_multi_strerror(multiCode));
            break;
        }
        const long left = static_cast<long>(ceil<milliseconds>(deadline - steady_clock::now()).count());
        if (left <= 0)
            break;   // timed out
        // Returns early on socket activity, so WhileWaiting can run more often than once a slice.
        // With 3 ms left it waits at most 3.
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min(kSliceMs, left)), nullptr);
        if (options.WhileWaiting)
            options.WhileWaiting();
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.Status);
    // An easy handle has to leave the multi before either is cleaned up.
    curl_multi_remove_handle(multi, curl);

    // The order matters: a reply over the cap also ends with a curl write error, so this test
    // comes first to name the real cause. The status counts only once the transfer itself
    // succeeded; a 302 ends as "HTTP status 302", as redirects are not followed.
    if (sink.TooLarge) {
        result.Error = "reply too large";
    } else if (!done && code == CURLE_OPERATION_TIMEDOUT) {
        result.Error = "timed out";
    } else if (code != CURLE_OK) {
        result.Error = code == CURLE_OPERATION_TIMEDOUT ? "timed out" : curl_easy_strerror(code);
        if (errorText[0])
            result.Error += std::string(": ") + errorText;
    } else if (result.Status < 200 || result.Status > 299) {
        result.Error = "HTTP status " + std::to_string(result.Status);
    } else {
        result.Ok = true;
    }

    curl_slist_free_all(headers);
    curl_multi_cleanup(multi);
    curl_easy_cleanup(curl);
    return result;
}

std::string UrlEncode(const std::string& s)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    for (const char ch : s) {
        // Unsigned, because a negative char would index kHex out of range. Each byte is coded by
        // itself: 0xD0 gives %D0, a space %20.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                                || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}
