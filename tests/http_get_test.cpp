// HTTP GET against a real server on 127.0.0.1: replies, caps, time-outs and
// refused connections.
#include "platform/Http.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs HttpGet against a small local server that each test scripts with a lambda, then checks both
// ends: the THttpResult the caller gets and the requests the server recorded. Failures come back
// as Ok false with a text in Error, while Status stays 0 if no reply arrived. The fixture clears
// proxy variables before each test and supplies short time limits. UrlEncode is checked on its
// own, without a server.
class HttpGetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A proxy from the environment must not stand between us and 127.0.0.1.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
    }
    // Limits generous enough for a local reply, yet bounded so that a stuck request fails the test
    // instead of hanging it.
    static THttpOptions Quick()
    {
        THttpOptions o;
        o.ConnectTimeoutMs = 2000;
        o.TotalTimeoutMs = 5000;
        return o;
    }
};

} // namespace

TEST_F(HttpGetTest, ReturnsTheBodyOfA200AndSendsTheGameHeaders)
{
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Ok("OK|1|2|3|p|"); });
    const THttpResult r = HttpGet(server.BaseUrl() + "/cgi/version.pl?version&prg=Kestrun", Quick());
    EXPECT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Body, "OK|1|2|3|p|");
    EXPECT_EQ(r.Error, "");

    // The whole list is compared, so exactly one request was sent and its query reached the server
    // unaltered.
    ASSERT_EQ(server.RequestLines(), std::vector<std::string>{"GET /cgi/version.pl?version&prg=Kestrun HTTP/1.1"});
    const std::string head = server.Requests()[0];
    // The line breaks on both sides make the search match a complete header line, not part of a
    // longer one.
    EXPECT_NE(head.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Type: text/html\r\n"), std::string::npos) << head;
}

TEST_F(HttpGetTest, RepliesOutsideTwoHundredsAreFailures)
{
    struct Case {
        int Code;
        const char* Reason;
    };
    for (const Case c : {Case{404, "Not Found"}, Case{500, "Internal Server Error"}, Case{302, "Found"}}) {
        // A new server for each code starts with an empty request list, so the count below belongs
        // to this case alone.
        LocalHttpServer server([&](const std::string&) {
            LocalHttpServer::Reply reply = LocalHttpServer::Status(c.Code, c.Reason, "page");
            // A redirect is not followed: the one request is all the server sees.
            reply.Raw.insert(reply.Raw.find("\r\n") + 2, "Location: " + std::string("/elsewhere") + "\r\n");
            return reply;
        });
        const THttpResult r = HttpGet(server.BaseUrl() + "/x", Quick());
        EXPECT_FALSE(r.Ok) << c.Code;
        // The status is kept even though the request counts as failed, so callers can tell a 404
        // from a lost connection.
        EXPECT_EQ(r.Status, c.Code);
        EXPECT_NE(r.Error.find(std::to_string(c.Code)), std::string::npos) << r.Error;
        EXPECT_EQ(server.RequestLines().size(), 1u) << c.Code;
    }
}

TEST_F(HttpGetTest, KeepsAtMostMaxBytesAndFailsWhenTheReplyIsLonger)
{
    std::string big;
    // A repeating alphabet makes shifted or missing bytes show up in the comparison, which a
    // single repeated letter would hide.
    for (int i = 0; i < 20000; ++i)
        big += static_cast<char>('a' + i % 26);

    struct Case {
        size_t BodySize;
        bool Ok;
    };
    // The limit is inclusive: 4096 bytes succeed and 4097 fail.
    for (const Case c : {Case{4095, true}, Case{4096, true}, Case{4097, false}, Case{20000, false}}) {
        // Declared before the server, whose handler refers to it, so it is destroyed after the
        // server.
        const std::string body = big.substr(0, c.BodySize);
        LocalHttpServer server([&](const std::string&) { return LocalHttpServer::Ok(body); });
        THttpOptions o = Quick();
        o.MaxBytes = 4096;
        const THttpResult r = HttpGet(server.BaseUrl() + "/", o);
        EXPECT_EQ(r.Ok, c.Ok) << c.BodySize << " " << r.Error;
        // A reply that is too long still leaves its first 4096 bytes in Body. For 4095 bytes
        // substr stops at the end and gives the whole body.
        EXPECT_EQ(r.Body, body.substr(0, 4096)) << c.BodySize;
        EXPECT_EQ(r.Error, c.Ok ? "" : "reply too large") << c.BodySize;
    }
}

TEST_F(HttpGetTest, AServerThatNeverAnswersTimesOut)
{
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::NeverAnswer(); });
    THttpOptions o;
    o.ConnectTimeoutMs = 300;
    o.TotalTimeoutMs = 300;
    const THttpResult r = HttpGet(server.BaseUrl() + "/cgi/version.pl?version&prg=Kestrun", o);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Status, 0);
    // rfind from position 0 tests for a prefix, so more detail may follow "timed out".
    EXPECT_EQ(r.Error.rfind("timed out", 0), 0u) << r.Error;
    // The request did arrive, so the time ran out waiting for the reply and not while connecting.
    EXPECT_EQ(server.RequestLines().size(), 1u);
}

// The caller's hook runs while the request waits, so that the UI thread can
// keep its window answering; a slow reply within the deadline still arrives.
TEST_F(HttpGetTest, WaitingCallsTheHookUntilTheReplyOrTheDeadline)
{
    struct Case {
        const char* What;
        LocalHttpServer::Reply Reply;
        bool Ok;
    };
    const Case cases[] = {
        {"a slow reply", LocalHttpServer::After(150, LocalHttpServer::Ok("OK")), true},
        {"no reply", LocalHttpServer::NeverAnswer(), false},
    };
    for (const Case& c : cases) {
        LocalHttpServer server([&](const std::string&) { return c.Reply; });
        THttpOptions o;
        // Lies between the two cases: the 150 ms reply fits, while the silent server uses up all
        // 300 ms.
        o.TotalTimeoutMs = 300;
        int waits = 0;
        o.WhileWaiting = [&] { ++waits; };
        const THttpResult r = HttpGet(server.BaseUrl() + "/", o);
        EXPECT_EQ(r.Ok, c.Ok) << c.What << ": " << r.Error;
        // Slices of about 10 ms: far more than one call in 150 ms.
        EXPECT_GE(waits, 5) << c.What;
    }
}

// Requests that share a deadline: what is left of it is all the next one gets.
TEST_F(HttpGetTest, ARequestAfterItsDeadlineFailsAtOnceAndSendsNothing)
{
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Ok("OK"); });
    THttpOptions o;
    o.TotalTimeoutMs = 0;
    int waits = 0;
    o.WhileWaiting = [&] { ++waits; };
    // A total of 0 ms gives a deadline that has passed by the time the request starts. It must
    // fail before connecting, hence no hook calls and no recorded request.
    const THttpResult r = HttpGet(server.BaseUrl() + "/", o, HttpDeadline(o));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "timed out");
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(server.RequestLines().empty());
}

TEST_F(HttpGetTest, ARefusedConnectionIsAFailure)
{
    const THttpResult r = HttpGet("http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/", Quick());
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Error, "");
}

TEST_F(HttpGetTest, OnlyHttpAndHttpsAreFetched)
{
    // The last entry has no scheme at all; it must fail with an error like the unsupported
    // schemes.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "not a url"}) {
        const THttpResult r = HttpGet(url, Quick());
        EXPECT_FALSE(r.Ok) << url;
        EXPECT_EQ(r.Body, "") << url;
        EXPECT_NE(r.Error, "") << url;
    }
}

TEST(UrlEncodeTest, KeepsOnlyTheUnreservedCharacters)
{
    struct Case {
        // A std::string and not a char pointer, because one input begins with a zero byte that
        // would end a C string.
        std::string In;
        std::string Out;
    };
    // Encoding works byte by byte with upper-case hex and assumes no character set: 0xC0 becomes
    // %C0 even where char is signed. A percent sign is encoded too, so encoding a text twice
    // changes it again.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"100%|/?#+", "100%25%7C%2F%3F%23%2B"},
        {"\xC0\xFF\r\n", "%C0%FF%0D%0A"},
        {std::string("\0x", 2), "%00x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlEncode(c.In), c.Out) << testing::PrintToString(c.In);
}
