// Scripts' HTTP functions against a server of the test's own on 127.0.0.1, and the OAuth
// wait with curl as the browser that the authorisation server redirects.

#include "HeldLoopbackPort.h"
#include "ITBPreferenceManager.h"
#include "LocalHTTPServer.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The length is given because a string built from the literal alone would end at the first zero
// byte and hold just "a".
const std::string kBinary("a\0b\0\0c", 6);

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so an empty
// result does not prove that the file exists.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held; the temporary stream closes with the statement, so the bytes are
// written before a script runs.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A Lua string literal of any bytes.
std::string Quoted(const std::string& bytes)
{
    std::string out = "\"";
    // The byte is taken as unsigned so that one above 127 prints as its value: 0xC3 becomes \195,
    // not a negative number.
    for (unsigned char c : bytes) {
        char escape[8];
        // All three digits are written because Lua reads up to three after a backslash: a zero
        // byte followed by the character 1 would otherwise become \01. Backslash, digits and
        // terminator take five of the eight characters.
        std::snprintf(escape, sizeof escape, "\\%03u", c);
        out += escape;
    }
    return out + "\"";
}

// Runs scripts against a server that belongs to the fixture. GoogleTest builds a new fixture for
// each test, so the list of requests starts empty and a test may address its entries by position.
class LuaHTTPTest : public ModelHostTest {
protected:
    LuaHTTPTest() : ModelHostTest("luahttp"), fServer({{"/bin", kBinary}, {"/hello", "hello"}}) {}

    // The script's result, or "error: " and its message without the excerpt.
    std::string Run(const std::string& script)
    {
        // A new processor for each call keeps anything a script sets from reaching the next one.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString text;
        text.SetUTF8String("local base = '" + fServer.URL("") + "'\n" + script);
        PMString result;
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }

    std::string RunInTextContent(const std::string& script)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetLibraryProfile(TBLUACommandProcessor::kTextContentLibraries);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString text;
        text.SetUTF8String(script);
        PMString result;
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }

    std::string Path(const std::string& name) const { return (fSandbox / name).string(); }

    // Serves the two bodies given in the constructor and whatever a test adds; other paths answer
    // 404 with "not here".
    LocalHTTPServer fServer;
};

// An HTTP answer comes back as its status and body, even a 404. A transfer that gets no answer
// returns 1 with the client's message in place of the body, and wrong arguments raise an error.
TEST_F(LuaHTTPTest, TransfersAnswerWithTheirStatusAndBodyOrTheClientsFailure)
{
    fServer.SetStatus("/page", 200, "<p>hi</p>");
    struct Case {
        const char* fScript;
        std::string fResult;
    };
    // "31nil" is three answers joined: three returned values, status 1 and nil for the headers.
    // The brackets around the content type make visible that the blank after the header's colon is
    // kept. HTTP:get passes the table itself as the first argument, which is why it is refused as
    // a bad self.
    const Case cases[] = {
        {"local s, b = HTTP.get(base .. '/missing') return s .. '|' .. b", "404|not here"},
        {"local s, b = HTTP.get(base .. '/hello', nil, {}) return s .. '|' .. b", "200|hello"},
        {"local s, b = HTTP.get(base .. '/hello', nil, {UseProxy = false}) return s .. '|' .. b", "200|hello"},
        {"return HTTP.get(base .. '/hello', nil, {timeout = 5})", "error: 2: unknown connection option timeout"},
        {"local s, b, h = HTTP.getwithheaders(base .. '/page') return s .. '|' .. b .. '|[' .. h['Content-Type'] .. "
         "']'",
         "200|<p>hi</p>|[ text/html]"},
        {"local s, b, h = HTTP.getwithheaders('http://127.0.0.1:1/') "
         "return select('#', HTTP.getwithheaders('http://127.0.0.1:1/')) .. s .. tostring(h)",
         "31nil"},
        {"local s, b = HTTP.post(base .. '/hello', 'x=1') return s .. '|' .. b", "200|hello"},
        {"local s, b, h = HTTP.postwithheaders(base .. '/missing', 'x') return s .. '|' .. b .. '|' .. type(h)",
         "404|not here|table"},
        {"return HTTP.urlencode('a b&c') .. ' ' .. HTTP.urlencode('http://h/a b?q=a b')",
         "a%20b%26c http://h/a%20b?q=a b"},
        {"return HTTP:get(base .. '/hello')", "error: 2: calling 'get' on bad self (invalid string)"},
        {"return HTTP.urlencode({})", "error: 2: bad argument #1 to 'urlencode' (invalid string)"},
        {"return HTTP.get(base, {[{}] = 'x'})", "error: 2: bad argument #2 to 'get' (invalid string)"},
        {"return HTTP.post(base, {})", "error: 2: bad argument #2 to 'post' (invalid string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        EXPECT_EQ(Run(c.fScript), c.fResult);
    }
    const std::string closed = Run("local s, b = HTTP.get('http://127.0.0.1:1/') return s .. '|' .. b");
    // Only the beginning is compared, since the rest of the client's message can vary.
    EXPECT_EQ(closed.rfind("1|Failed to connect to 127.0.0.1 port 1", 0), 0u) << closed;
}

// A URL holding a NUL would be fetched up to it, another address than the one given: it is
// refused as the malformed URL it is, as one holding a space or a line break.
TEST_F(LuaHTTPTest, AURLHoldingANulIsRefusedAsOneHoldingASpace)
{
    // The answer for a blank serves as the reference: the other addresses must give exactly the
    // same text, not merely some failure.
    const std::string space = Run("local s, b = HTTP.get(base .. '/hello x') return s .. '|' .. b");
    ASSERT_EQ(space.rfind("1|URL using bad/illegal format", 0), 0u) << space;
    // The doubled backslashes leave the escapes for Lua to resolve. A real zero byte in the C++
    // literal would end the script text at that point.
    for (const char* url : {"base .. '/hello\\0/x'", "base .. '/hello\\r\\nX: y'"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(Run(std::string("local s, b = HTTP.get(") + url + ") return s .. '|' .. b"), space);
    }
}

// Header tables and connection options are separate arguments: the headers come first, then the
// options with the credentials. For gettofile the file path stands before both.
TEST_F(LuaHTTPTest, HeadersAndCredentialsArriveAndNoErrorNamesTheCredentials)
{
    fServer.RequireBasic("/secret", "user", "pass word");
    fServer.SetBody("/secret", "secret-free");
    EXPECT_EQ(Run("local s, b = HTTP.get(base .. '/secret', {['X-Token'] = 'abc'}, "
                  "{UseAuthentication = true, usernamepassword = 'user:pass word'}) return s .. '|' .. b"),
              "200|secret-free");
    // The same address without credentials has to fail, otherwise the 200 above would prove
    // nothing about them.
    EXPECT_EQ(Run("local s = HTTP.get(base .. '/secret') return s"), "401");
    EXPECT_EQ(
        Run("local s = HTTP.gettofile(base .. '/hello', '" + Path("h.txt") + "', {['X-Other'] = 'two'}) return s"),
        "200");
    // Requests are listed in the order of arrival: the first is the one with X-Token, the last is
    // the download that carried X-Other.
    const auto requests = fServer.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().Header("X-Token"), "abc");
    EXPECT_EQ(requests.back().fPath, "/hello");
    EXPECT_EQ(requests.back().Header("X-Other"), "two");

    // The unknown option makes the call fail while two passwords are in the same table; both
    // contain "hunter", so one search covers them.
    const std::string refused =
        Run("return HTTP.get(base, nil, {usernamepassword = 'user:hunter2', proxyusernamepassword = 'p:hunter3', "
            "colour = 1})");
    EXPECT_EQ(refused, "error: 2: unknown connection option colour");
    EXPECT_EQ(refused.find("hunter"), std::string::npos);
}

// The test body has zero bytes in the middle, so a transfer that took it for a C string at any
// stage would cut it short.
TEST_F(LuaHTTPTest, BodiesWithZeroBytesSurviveBothWaysAndIntoFiles)
{
    const std::string file = Path("bin.dat");
    EXPECT_EQ(Run("local s, b = HTTP.get(base .. '/bin') return s .. ':' .. #b .. ':' .. tostring(b == " +
                  Quoted(kBinary) + ")"),
              "200:6:true");
    // Seven bytes go out and six come back; the extra z tells the body sent from the one received.
    EXPECT_EQ(Run("local s, b = HTTP.post(base .. '/bin', " + Quoted(kBinary + "z") + ") return #b"), "6");
    // With a file as the fourth argument the body goes there, and the script gets an empty string
    // in its place.
    EXPECT_EQ(Run("local s, b = HTTP.get(base .. '/bin', nil, nil, '" + file + "') return s .. '|' .. b"), "200|");
    EXPECT_EQ(ReadFile(file), kBinary);
    // The file is removed between downloads so that the next comparison cannot pass on the bytes
    // of the one before.
    std::filesystem::remove(file);
    EXPECT_EQ(Run("local s, b, h = HTTP.postwithheaders(base .. '/bin', 'q', nil, nil, '" + file +
                  "') return s .. '|' .. b .. '|' .. type(h)"),
              "200||table");
    EXPECT_EQ(ReadFile(file), kBinary);
    std::filesystem::remove(file);
    // The parentheses around the call cut its results down to the first, the status.
    EXPECT_EQ(Run("return (HTTP.gettofile(base .. '/bin', '" + file + "'))"), "200");
    EXPECT_EQ(ReadFile(file), kBinary);
    const auto requests = fServer.Requests();
    ASSERT_GE(requests.size(), 2u);
    // Index 1 is the second request of this test, the post; its body was seven bytes with zeros
    // inside.
    EXPECT_EQ(requests[1].fMethod, "POST");
    EXPECT_EQ(requests[1].fBody, kBinary + "z");
}

// A download that fails must not touch a file that is already there. The functions report a 404
// differently: get returns the status with an empty body, while gettofile treats it as a failure,
// with status 1 and a message.
TEST_F(LuaHTTPTest, AFailedDownloadLeavesTheFileAsItWas)
{
    const std::string file = Path("kept.txt");
    WriteFile(file, "old");
    EXPECT_EQ(Run("local s, b = HTTP.get(base .. '/missing', nil, nil, '" + file + "') return s .. '|' .. b"), "404|");
    EXPECT_EQ(Run("local s = HTTP.get('http://127.0.0.1:1/', nil, nil, '" + file + "') return s"), "1");
    EXPECT_EQ(Run("local s, e = HTTP.gettofile(base .. '/missing', '" + file + "') return s .. '|' .. e"),
              "1|The requested URL returned error: 404");
    EXPECT_EQ(ReadFile(file), "old");
    const std::string nowhere = Path("no/such/folder/x.txt");
    // A file that cannot be written raises an error, unlike a failed transfer, which comes back as
    // a status.
    EXPECT_EQ(Run("return HTTP.get(base .. '/hello', nil, nil, '" + nowhere + "')"),
              "error: 2: failed to write to file " + nowhere);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// Every transfer of a script is bounded in time and size: a server that never finishes, or
// sends more than the limit, ends in an error the script handles, and the file is left as it
// was.
TEST_F(LuaHTTPTest, ATransferThatNeverEndsOrGrowsTooLargeEndsInAnErrorTheScriptHandles)
{
    // /big holds 2 MB, twice the limit set below. /endless announces 5000 bytes but has only 300
    // to send, so a client keeps waiting for the other 4700.
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/big", std::string(2 * 1024 * 1024, 'b')}},
                           {{"/endless", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(300, 'e')}},
                           {"/endless"});
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    // All four limits are set to their smallest whole value before the first transfer, which keeps
    // each wait for /endless to about a second.
    for (const char* key : {"Image Download Timeout(Seconds)", "HTTP Request Timeout(Seconds)",
                            "Maximum Image Download Size(MB)", "Maximum HTTP Response Size(MB)"})
        store->SetKeyValue(PMString(key), PMString("1"), PMString("Tabrova"), kFalse);
    const std::string file = Path("kept.txt");
    WriteFile(file, "old");
    const std::string endless = "'" + server.URL("/endless") + "'";
    const std::string big = "'" + server.URL("/big") + "'";
    // gettofile speaks of "the download" and get of "the request" or "the answer", so the message
    // also shows which kind of transfer ran into its limit.
    const std::pair<std::string, std::string> cases[] = {
        {"local s, e = HTTP.gettofile(" + endless + ", '" + file + "') return s .. '|' .. e",
         "1|the download took longer than the limit of 1 seconds"},
        {"local s, e = HTTP.gettofile(" + big + ", '" + file + "') return s .. '|' .. e",
         "1|the download is larger than the limit of 1 MB"},
        {"local s, e = HTTP.get(" + endless + ") return s .. '|' .. e",
         "1|the request took longer than the limit of 1 seconds"},
        {"local s, e = HTTP.get(" + big + ") return s .. '|' .. e", "1|the answer is larger than the limit of 1 MB"},
    };
    for (const auto& [script, expected] : cases) EXPECT_EQ(Run(script), expected) << script;
    EXPECT_EQ(ReadFile(file), "old");
}

// A header's name or value cannot end its line and add headers of the script's own.
TEST_F(LuaHTTPTest, AHeaderWithALineBreakOrANameWithAColonOrBlankIsRefused)
{
    // The line breaks reach Lua as escapes and become real ones in the script. An empty name is
    // refused too, as is one with a colon, which would move the point where name and value part.
    const std::pair<const char*, const char*> cases[] = {
        {"{['X-A'] = 'v\\r\\nX-Injected: 1'}", "invalid header value"},
        {"{['X-A'] = 'v\\nX-Injected: 1'}", "invalid header value"},
        {"{['X-Injected: 1\\r\\nX-A'] = 'v'}", "invalid header name"},
        {"{['X-Injected:1'] = 'v'}", "invalid header name"},
        {"{['X A'] = 'v'}", "invalid header name"},
        {"{[''] = 'v'}", "invalid header name"},
    };
    for (const auto& [headers, refusal] : cases) {
        // Each call is left open before its headers argument, so that the loop can append the
        // table and the closing bracket.
        const std::string calls[] = {"HTTP.get(base .. '/hello', ",
                                     "HTTP.gettofile(base .. '/hello', '" + Path("h.txt") + "', ",
                                     "HTTP.post(base .. '/hello', 'x', "};
        for (const std::string& call : calls) {
            const std::string answer = Run("return " + call + headers + ")");
            EXPECT_NE(answer.find(refusal), std::string::npos) << call << headers << ": " << answer;
        }
    }
    // Looks at what really reached the server, not only at the refusals the script saw.
    for (const auto& request : fServer.Requests()) EXPECT_EQ(request.Header("X-Injected"), "");
    // A colon is refused in a name but is ordinary text in a value, which has to arrive unchanged.
    EXPECT_EQ(Run("local s = HTTP.get(base .. '/hello', {['X-A'] = 'v: with colon'}) return s"), "200");
    EXPECT_EQ(fServer.Requests().back().Header("X-A"), "v: with colon");
}

// A parameter must match by its whole name, in a request line as well as in a bare query. One that
// is absent and one that is empty both give an empty string.
TEST_F(LuaHTTPTest, AParameterIsReadOnlyUnderItsOwnNameAndDecoded)
{
    struct Case {
        const char* fText;
        const char* fName;
        const char* fValue;
    };
    // "de" is the end of "code" and must find nothing, just as "xcode" must not answer for "code".
    // The text has to be divided before it is decoded: x%26code%3Devil decodes to x&code=evil and
    // would otherwise supply a second code. %zz is no valid escape and stays as written, and the
    // blank before HTTP/1.1 ends the last value.
    const Case cases[] = {
        {"GET /cb?state=x&code=abc HTTP/1.1", "code", "abc"},
        {"GET /cb?state=x&code=abc HTTP/1.1", "state", "x"},
        {"GET /cb?state=x&code=abc HTTP/1.1", "lang", ""},
        {"GET /cb?state=x&code=abc HTTP/1.1", "de", ""},
        {"GET /cb?next=%2Fhome%2F&code=a%2Fb%zz HTTP/1.1\r\nHost: h\r\n", "code", "a/b%zz"},
        {"GET /cb?next=x%26code%3Devil&xcode=1&code=good HTTP/1.1", "code", "good"},
        {"code=abc&x=1", "code", "abc"},
        {"GET /cb?code= HTTP/1.1", "code", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        // Quoted carries the line breaks of a request into the script, where a plain Lua string
        // could not hold them.
        EXPECT_EQ(Run("return HTTP.getparam(" + Quoted(c.fText) + ", '" + c.fName + "')"), c.fValue);
    }
    EXPECT_EQ(Run("return HTTP.getparam(nil, 'code')"), "error: 2: bad argument #1 to 'getparam' (invalid string)");
    EXPECT_EQ(Run("return HTTP.getparam('GET /?code=1')"), "error: 2: bad argument #2 to 'getparam' (invalid string)");
}

// Runs curl against 127.0.0.1:`port` until something answers there (for up to 30 seconds)
// and reports what the listener was bound to while it listened.
struct BrowserVisit {
    // Set once curl ends with exit code 0; it stays false if the 30 seconds run out.
    bool fAnswered = false;
    // Addresses in the hex form of /proc/net/tcp, without the port.
    std::set<std::string> fListeningAddresses;
};

std::set<std::string> ListeningAddresses(int port)
{
    std::set<std::string> addresses;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line holds the column titles.
    std::getline(table, line);
    char wanted[8];
    // The table writes ports as four upper-case hex digits. With the colon in front the suffix is
    // five characters long, which is the 5 cut off below.
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // 0A is the listening state; connections that are open or closing on the same port do not
        // count.
        if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == wanted)
            addresses.insert(local.substr(0, local.size() - 5));
    }
    return addresses;
}

// Plays the browser from a second thread: it waits for the listener, notes its addresses and then
// requests `target`. A failed try goes back to looking for a listener until the time is up.
BrowserVisit VisitWithCurl(int port, const std::string& target)
{
    BrowserVisit visit;
    const std::string command =
        "curl -s -o /dev/null --max-time 5 'http://127.0.0.1:" + std::to_string(port) + target + "'";
    // The steady clock keeps the limit at 30 seconds even if the system time is changed meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        // Read before curl runs, while the port is known to be listening; after the visit the
        // listener may be gone.
        const std::set<std::string> listening = ListeningAddresses(port);
        if (listening.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        visit.fListeningAddresses = listening;
        // curl is called without an option to fail on HTTP errors, so exit code 0 means that some
        // answer came, whatever its status.
        if (std::system(command.c_str()) == 0) {
            visit.fAnswered = true;
            break;
        }
    }
    return visit;
}

TEST_F(LuaHTTPTest, TheAuthorisationStepReturnsWhatTheBrowserDelivered)
{
    // Held as a local to the end of the test, so the reservation outlasts both the script and the
    // visit. The sharing mode is what lets the script listen on the port all the same.
    const HeldLoopbackPort reserved(HeldLoopbackPort::Sharing::kShareWithReusingListener);
    const int port = reserved.Port();
    ASSERT_NE(port, 0);
    // The visit needs a thread of its own, since Run does not return until the browser has called.
    // A deferred task would start only at browser.get(), after Run.
    auto browser = std::async(std::launch::async, [port] { return VisitWithCurl(port, "/cb?state=x&code=abc"); });
    // The script gets the text of the browser's request as its second value. getparam reads code
    // and state from it, and "curl/" in the same text shows that the request's headers are
    // included.
    const std::string result =
        Run("local s, t = HTTP.oathgetauthrorizationcode('https://auth.example/authorize?client_id=c&state=x', " +
            std::to_string(port) +
            ", 'http://127.0.0.1/done') return s .. '|' .. HTTP.getparam(t, 'code') .. '|' .. "
            "HTTP.getparam(t, 'state') .. '|' .. tostring(t:find('curl/', 1, true) ~= nil)");
    const BrowserVisit visit = browser.get();
    EXPECT_TRUE(visit.fAnswered);
    EXPECT_EQ(result, "200|abc|x|true");
    EXPECT_EQ(visit.fListeningAddresses, std::set<std::string>{"0100007F"}) << "only on 127.0.0.1";
    // The authorisation address is handed to the system exactly once and unchanged, with its
    // query.
    const auto opened = HeadlessUser::Get().GetRecord(UserEventKind::kExternal);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fText.GetUTF8String(), "https://auth.example/authorize?client_id=c&state=x");
}

// Cancelling is an ordinary result, status 501 with an empty text, while a port out of range or an
// address that is no string raises an error.
TEST_F(LuaHTTPTest, ACancelledAuthorisationAndABadPortAreNoAnswer)
{
    const HeldLoopbackPort reserved(HeldLoopbackPort::Sharing::kShareWithReusingListener);
    ASSERT_NE(reserved.Port(), 0);
    // An earlier transfer's status must not pass for the browser's answer.
    EXPECT_EQ(Run("return (HTTP.get(base .. '/hello'))"), "200");
    // Has to be queued before the script runs, because Run waits until the progress is cancelled.
    HeadlessUser::Get().QueueProgressCancel(PMString("Waiting for authorisation"), 1);
    EXPECT_EQ(Run("local s, t = HTTP.oathgetauthrorizationcode('https://auth.example/a', " +
                  std::to_string(reserved.Port()) + ", 'x') return s .. '|' .. t"),
              "501|");
    // Port numbers end at 65535.
    EXPECT_EQ(Run("return HTTP.oathgetauthrorizationcode('https://auth.example/a', 70000, 'x')"),
              "error: 2: bad argument #2 to 'oathgetauthrorizationcode' (invalid port)");
    EXPECT_EQ(Run("return HTTP.oathgetauthrorizationcode({}, 8080, 'x')"),
              "error: 2: bad argument #1 to 'oathgetauthrorizationcode' (invalid string)");
}

// Lua in a record's text comes with the data: it may not send the data elsewhere or write files.
TEST_F(LuaHTTPTest, LuaThatComesWithTheDataReachesNoNetwork)
{
    const std::string file = Path("planted.txt");
    for (const char* function : {"get", "post", "gettofile", "getwithheaders", "postwithheaders", "urlencode",
                                 "getparam", "oathgetauthrorizationcode"}) {
        SCOPED_TRACE(function);
        // Every function gets an address on the test's server and a path in the sandbox, so one
        // that did run could leave a request or a file behind.
        EXPECT_EQ(RunInTextContent(std::string("return HTTP.") + function + "('" + fServer.URL("/hello") + "', '" +
                                   file + "')"),
                  std::string("error: 1: HTTP.") + function + " is not available in text content");
    }
    // The error texts alone would not show that nothing happened first; the server's list and the
    // missing file do.
    EXPECT_TRUE(fServer.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
