// Single transfers of the HTTP client against a server of the test's own on 127.0.0.1:
// files, memory, if-newer, POST and PUT, flags, the masked trace, cookies, and the URL
// and time utilities.

#include "HeldLoopbackPort.h"
#include "ITBCookieList.h"
#include "ITBPreferenceManager.h"
#include "ITBURLAccess.h"
#include "LocalHTTPServer.h"
#include "ModelHostTest.h"
#include "TBURLAccess.h"
#include "URLAccessTestClass.h"

#include "base/AFile.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// Gives the file's bytes unchanged. A missing file reads as empty text, so comparing it with an
// expected body fails without an exception.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A block handed out by the client, freed as the client asks.
struct Block {
    char* fData = nullptr;
    int32 fLength = 0;
    // Pairs with memory from the malloc family. A block that was never filled holds null, which
    // free accepts. Pass a Block by the address of its members and do not copy it: both copies
    // would free the same memory.
    ~Block() { std::free(fData); }
    // The length is given explicitly, so a zero byte inside an answer does not cut the text short.
    std::string Text() const { return fData ? std::string(fData, static_cast<size_t>(fLength)) : std::string(); }
};

// Gives the tests the shared client and the sandbox. Tests that need a client with a cookie list,
// or one that follows no redirects, make their own object from the test classes, which is why
// HostStarted registers those first. The servers are local to each test, so their request lists
// start empty.
class TBURLAccessTest : public ModelHostTest {
protected:
    TBURLAccessTest() : ModelHostTest("http") {}
    void HostStarted() override
    {
        RegisterURLAccessTestClasses();
        fAccess = Utils<ITBURLAccess>().get();
    }

    // Marks the text as not to be translated, since addresses and setting names have to arrive
    // letter for letter.
    static PMString Text(const std::string& text) { return PMString(text, PMString::kDontTranslateDuringCall); }
    IDFile File(const char* name) const { return IDFile(fSandbox / name); }

    // The utility service, borrowed: it lives as long as the host.
    ITBURLAccess* fAccess = nullptr;
};

}  // namespace

// Checks the rule that a target file changes only when a whole, successful body has arrived. Two
// good addresses come first, then a table of failures that must leave the old file alone, then a
// failure without an error text and a target that cannot be written.
TEST_F(TBURLAccessTest, GetToFileReplacesTheFileOnlyWithAWholeSuccessfulBodyStampedWithTheServerTime)
{
    const std::string body(200000, 'p');
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/images/logo.png", body}},
                           {{"/moved.png", "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n\r\nsee there"},
                            {"/nowhere.png", "HTTP/1.1 302 Found\r\n\r\n<html>moved</html>"},
                            {"/choices.png", "HTTP/1.1 300 Multiple Choices\r\n\r\n<html>pick one</html>"},
                            {"/logo.png", "HTTP/1.1 301 Moved Permanently\r\nLocation: /images/logo.png\r\n\r\n"}});
    const time_t modified = 1700000000;
    server.SetLastModified("/images/logo.png", modified);
    const IDFile file = File("logo.png");
    // The second path is answered with a 301 to the first. Both must give the same file and time,
    // and the code reported is the 200 of the final answer, not the 301.
    for (const char* path : {"/images/logo.png", "/logo.png"}) {
        PMString error;
        ASSERT_EQ(fAccess->HTTPGetToFile(Text(server.URL(path)), file, &error, nullptr, nullptr), 0) << path;
        EXPECT_EQ(ReadAll(file.GetPath()), body) << path;
        EXPECT_EQ(AFile(file).GetModificationTime(), IDTime::FromUnixTime(modified)) << path;
        EXPECT_EQ(fAccess->GetLastHTTPErrorCode(), 200);
    }

    // Held until the test ends, so the address made from it below is sure to refuse connections.
    const HeldLoopbackPort refusing;
    // In each case the code is the last HTTP status received, and 0 where no HTTP answer came at
    // all: a refused connection or a file address. The redirect to a file address reports 302,
    // because that answer did arrive and only the step after it was refused.
    const struct {
        std::string url;
        int32 code;
        const char* inError;
    } failures[] = {
        {server.URL("/missing.png"), 404, "404"},
        // A redirect may lead to web addresses only; one that cannot be followed is no body.
        {server.URL("/moved.png"), 302, ""},
        {server.URL("/nowhere.png"), 302, "302"},
        {server.URL("/choices.png"), 300, "300"},
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/a.png", 0, ""},
        {"file:///etc/hostname", 0, ""},
    };
    for (const auto& c : failures) {
        // Written anew for each case, so finding "old" afterwards speaks for that case alone.
        std::ofstream(file.GetPath(), std::ios::binary) << "old";
        PMString error;
        EXPECT_EQ(fAccess->HTTPGetToFile(Text(c.url), file, &error, nullptr, nullptr), 1) << c.url;
        EXPECT_EQ(fAccess->GetLastHTTPErrorCode(), c.code) << c.url;
        EXPECT_FALSE(error.IsEmpty()) << c.url;
        EXPECT_NE(error.GetUTF8String().find(c.inError), std::string::npos) << c.url << ": " << error.GetUTF8String();
        EXPECT_EQ(ReadAll(file.GetPath()), "old") << c.url;
        // The partial file beside the target must be gone after a failure too.
        EXPECT_FALSE(std::filesystem::exists(fSandbox / "logo.png.part")) << c.url;
    }
    // Without an error text the message is shown to the user.
    EXPECT_EQ(fAccess->HTTPGetToFile(Text(server.URL("/missing.png")), file, nullptr, nullptr, nullptr), 1);
    // The failures in the table all passed an error text and raised no alert, so the single alert
    // belongs to the call just made.
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
    // A file that cannot be written: nothing is transferred.
    const size_t asked = server.Requests().size();
    // The server has this page; only the missing folder "no" stands in the way. The unchanged
    // request count shows that the target is tried before the server is asked.
    EXPECT_EQ(fAccess->HTTPGetToFile(Text(server.URL("/images/logo.png")), IDFile(fSandbox / "no" / "such.png"),
                                     nullptr, nullptr, nullptr),
              ITBURLAccess::kFileNotWritable);
    EXPECT_EQ(server.Requests().size(), asked);
}

TEST_F(TBURLAccessTest, CancellingTheProgressBarEndsTheDownloadWithoutAFile)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/big.bin", std::string(4000000, 'b')}});
    // Queued before the call, which blocks until the transfer ends.
    HeadlessUser::Get().QueueProgressCancel(0);
    PMString error;
    EXPECT_EQ(fAccess->HTTPGetToFile(Text(server.URL("/big.bin")), File("big.bin"), &error, nullptr, nullptr),
              ITBURLAccess::kCancelled);
    // A cancel leaves no error text, so a caller tells it from a failure by the returned code.
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "big.bin"));
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "big.bin.part"));
}

// Reading into memory treats an error page as an answer, unlike HTTPGetToFile, where a 404 is a
// failure.
TEST_F(TBURLAccessTest, GetToMemoryDeliversErrorPagesAndTheFirstHeaderBlock)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/final", "the body"}},
                           {{"/hop", "HTTP/1.1 302 Found\r\nLocation: /final\r\nX-Hop: 1\r\n\r\n"}});
    server.SetStatus("/broken", 404, "<html>no such page</html>");
    Block block;
    PMString error;
    // The call returns 0 although the status is 404. Callers that care must ask
    // GetLastHTTPErrorCode, as done below.
    EXPECT_EQ(fAccess->HTTPGetToMemory(Text(server.URL("/broken")), &block.fData, &block.fLength, &error, nullptr), 0);
    EXPECT_EQ(block.Text(), "<html>no such page</html>");
    EXPECT_EQ(fAccess->GetLastHTTPErrorCode(), 404);

    Block redirected;
    K2Vector<PMString> headers;
    // After a redirect the two outputs come from different answers: the body from /final, the
    // headers from the 302 that came first.
    ASSERT_EQ(fAccess->HTTPGetToMemory(server.URL("/hop"), nullptr, &redirected.fData, &redirected.fLength, &error,
                                       nullptr, &headers),
              0);
    EXPECT_EQ(redirected.Text(), "the body");
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers[0].GetUTF8String(), "HTTP/1.1 302 Found");
    EXPECT_NE(std::find(headers.begin(), headers.end(), PMString("X-Hop: 1")), headers.end());
}

// Sets both limits to their smallest whole value and runs three answers that break them through
// GET and POST, then one that fits.
TEST_F(TBURLAccessTest, AnswersReadIntoMemoryAreBoundedInSizeAndTime)
{
    // One byte more than 1 MB, the smallest body that is over the limit.
    const std::string big(1024 * 1024 + 1, 'b');
    // /unannounced sends the same body without a Content-Length, so its size shows only while the
    // data arrives. /silent promises 100 bytes and gives 5, so only the time limit can end it.
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/big", big}, {"/small", "fits"}},
                           {{"/unannounced", "HTTP/1.1 200 OK\r\n\r\n" + big},
                            {"/silent", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nstart"}},
                           {"/silent"});
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(Text("Maximum HTTP Response Size(MB)"), Text("1"), Text("Tabrova"), kFalse);
    settings->SetKeyValue(Text("HTTP Request Timeout(Seconds)"), Text("1"), Text("Tabrova"), kFalse);
    const struct {
        const char* fPath;
        const char* fInError;
    } cases[] = {
        {"/big", "larger than the limit of 1 MB"},
        {"/unannounced", "larger than the limit of 1 MB"},
        {"/silent", "took longer than the limit of 1 seconds"},
    };
    for (const auto& c : cases) {
        Block get;
        PMString error;
        EXPECT_EQ(fAccess->HTTPGetToMemory(Text(server.URL(c.fPath)), &get.fData, &get.fLength, &error, nullptr), 1)
            << c.fPath;
        EXPECT_NE(error.GetUTF8String().find(c.fInError), std::string::npos) << c.fPath << ": " << error;
        // The empty block is required for the two answers that were too large; the one that timed
        // out is not held to it.
        if (std::string(c.fPath) != "/silent") { EXPECT_EQ(get.fLength, 0) << "no part of an answer cut short"; }
        Block posted;
        // Without this the text left by the GET could satisfy the check on the POST.
        error.clear();
        EXPECT_EQ(fAccess->HTTPPost(Text(server.URL(c.fPath)), "x", 1, &error, nullptr, &posted.fData, &posted.fLength,
                                    nullptr),
                  1)
            << c.fPath;
        EXPECT_NE(error.GetUTF8String().find(c.fInError), std::string::npos) << c.fPath << ": " << error;
    }
    Block small;
    PMString error;
    // The limits are still in force here, so an answer within them must pass untouched.
    EXPECT_EQ(fAccess->HTTPGetToMemory(Text(server.URL("/small")), &small.fData, &small.fLength, &error, nullptr), 0);
    EXPECT_EQ(small.Text(), "fits");
}

// Follows the methods the server sees, which tell whether a file was fetched or only its time was
// asked for.
TEST_F(TBURLAccessTest, IfNewerFetchesOnceThenAsksOnlyForTheTime)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/a.jpg", "image"}, {"/untimed.jpg", "x"}});
    server.SetLastModified("/a.jpg", 1600000000);
    const IDFile file = File("a.jpg");
    PMString error;
    ASSERT_EQ(fAccess->HTTPGetToFileIfNewer(Text(server.URL("/a.jpg")), file, &error, nullptr, nullptr), 0);
    ASSERT_EQ(fAccess->HTTPGetToFileIfNewer(Text(server.URL("/a.jpg")), file, &error, nullptr, nullptr), 0);
    // The first call finds no file and fetches it. The second finds the stamped file, asks with
    // HEAD, gets the same time and stops there.
    EXPECT_EQ(server.Methods("/a.jpg"), (std::vector<std::string>{"GET", "HEAD"}));
    EXPECT_EQ(AFile(file).GetModificationTime(), IDTime::FromUnixTime(1600000000));

    // Newer on the server: fetched again. Without a server time: always fetched.
    server.SetLastModified("/a.jpg", 1600000100);
    // The body changes together with the time, which is now 100 seconds later, so the new text
    // proves a second fetch.
    server.SetBody("/a.jpg", "newer");
    ASSERT_EQ(fAccess->HTTPGetToFileIfNewer(Text(server.URL("/a.jpg")), file, &error, nullptr, nullptr), 0);
    EXPECT_EQ(ReadAll(file.GetPath()), "newer");
    const IDFile untimed = File("untimed.jpg");
    for (int i = 0; i < 2; ++i)
        fAccess->HTTPGetToFileIfNewer(Text(server.URL("/untimed.jpg")), untimed, &error, nullptr, nullptr);
    // The first round has no file and fetches. The second asks for the time, gets none to compare
    // and fetches again.
    EXPECT_EQ(server.Methods("/untimed.jpg"), (std::vector<std::string>{"GET", "HEAD", "GET"}));
}

// The same failing page is posted to twice, and only the presence of a response block differs.
TEST_F(TBURLAccessTest, PostAndPutSendTheirBodyAndErrorPagesNeedAResponseBlock)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/upload", "stored"}});
    server.SetStatus("/fail", 500, "server trouble");
    const std::string body = "a=1&b=2";
    Block response;
    PMString error;
    // With nowhere to put the page, the status 500 makes the call fail with 1.
    EXPECT_EQ(fAccess->HTTPPost(Text(server.URL("/fail")), body.data(), static_cast<int32>(body.size()), &error,
                                nullptr, nullptr, nullptr, nullptr),
              1);
    // With a block the page is delivered, and the call counts as a success despite the 500.
    EXPECT_EQ(fAccess->HTTPPost(Text(server.URL("/fail")), body.data(), static_cast<int32>(body.size()), &error,
                                nullptr, &response.fData, &response.fLength, nullptr),
              0);
    EXPECT_EQ(response.Text(), "server trouble");
    Block put;
    EXPECT_EQ(fAccess->HTTPPut(server.URL("/upload"), nullptr, body.data(), static_cast<int32>(body.size()), &error,
                               nullptr, &put.fData, &put.fLength),
              0);
    EXPECT_EQ(put.Text(), "stored");
    // Both posts reached the server, so the failure of the first was judged by the answer and not
    // before sending.
    EXPECT_EQ(server.Methods("/fail"), (std::vector<std::string>{"POST", "POST"}));
    EXPECT_EQ(server.Methods("/upload"), (std::vector<std::string>{"PUT"}));
}

// Checks the text helpers that take the client's own flags out of an address and the file name out
// of a path.
TEST_F(TBURLAccessTest, FlagsAreCutOnceEachFromTheURLCopy)
{
    // The helpers are called on the implementing class, not on the interface, hence the cast.
    TBURLAccess* access = dynamic_cast<TBURLAccess*>(fAccess);
    ASSERT_TRUE(access);
    // Each flag is cut once, as plain text with no regard for word ends, and spaces left at the
    // end are trimmed. "a.jpg --basic --basic" loses the first flag but not the spaces around it,
    // so two spaces stand before the second. "--basicfoo" leaves "foo".
    const struct {
        const char* url;
        const char* cleaned;
    } cases[] = {
        {"http://h/a.jpg --verbose", "http://h/a.jpg"},
        {"http://h/a.jpg --basic --basic", "http://h/a.jpg  --basic"},
        {"http://h/a.jpg --basicfoo", "http://h/a.jpg foo"},
        {"http://h/a.jpg --digest --ntlm --negotiate", "http://h/a.jpg"},
        {"http://h/a.jpg", "http://h/a.jpg"},
    };
    for (const auto& c : cases) {
        std::string url = c.url;
        access->RemoveFlagsFromURL(url);
        EXPECT_EQ(url, c.cleaned) << c.url;
    }
    EXPECT_TRUE(access->CheckForFlag("x --verbose y", TBURLAccess::fVerboseFlag));
    EXPECT_EQ(TBURLAccess::GetURLFileName(PMString("http://h/a/")).GetUTF8String(), "");
    // A backslash separates as a slash does, and a text with neither is a file name as a whole.
    EXPECT_EQ(TBURLAccess::GetURLFileName(PMString("c:\\a\\b.jpg")).GetUTF8String(), "b.jpg");
    EXPECT_EQ(TBURLAccess::GetURLFileName(PMString("plain")).GetUTF8String(), "plain");
}

// Sends a password and a cookie in one traced request and then searches the trace: the header
// names must be there, the values must not.
TEST_F(TBURLAccessTest, VerboseTraceMasksCredentialsAndCookiesAndKeepsTheCallersURL)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/private", "for members"}});
    server.RequireBasic("/private", "editor", "s3cret-pass");
    InterfacePtr<ITBURLAccess> access = MakeTestObject<ITBURLAccess>(kURLAccessWithCookiesTestClass);
    // Another interface of the same object, so a cookie added here goes out with the requests of
    // this client.
    InterfacePtr<ITBCookieList> cookies(access.get(), IID_ITBCOOKIELIST);
    ASSERT_TRUE(access && cookies);
    cookies->AddCookie("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tcookie-value-42");
    TBURLConnectionSettings settings;
    settings.fUseHTTPAuthentication = kTrue;
    settings.fHTTPUserNamePassword = PMString("editor:s3cret-pass");
    // The flags travel at the end of the address. The path recorded by the server, checked below,
    // shows that they are cut before sending.
    const std::string url = server.URL("/private") + " --verbose --basic";
    Block block;
    PMString error;
    ASSERT_EQ(access->HTTPGetToMemory(Text(url), &block.fData, &block.fLength, &error, &settings), 0);
    EXPECT_EQ(block.Text(), "for members");
    const std::string trace = access->GetVerboseLogResult().GetUTF8String();
    EXPECT_NE(trace.find("=> Send header"), std::string::npos) << trace;
    // The masked headers must be present, otherwise a trace that left them out altogether would
    // pass the searches for the secrets.
    EXPECT_NE(trace.find("Authorization: ****"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Cookie: ****"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("s3cret"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("cookie-value-42"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("ZWRpdG9y"), std::string::npos) << "no credentials in base64 either";
    EXPECT_EQ(server.Requests().back().fPath, "/private");

    // With a colon the user name stays readable. Without one the two parts cannot be told apart,
    // so everything is masked.
    EXPECT_EQ(TBURLAccess::MaskUserPassword("editor:s3cret"), "editor:****");
    EXPECT_EQ(TBURLAccess::MaskUserPassword("nocolon"), "****");
    // Only the seventh of the tab-separated fields, the value, is replaced; the name stays to help
    // in reading a trace.
    EXPECT_EQ(TBURLAccess::MaskCookieLine("h\tFALSE\t/\tFALSE\t0\tname\tvalue"), "h\tFALSE\t/\tFALSE\t0\tname\t****");
    // The mask ends at the next "&", so parameters after the secret stay readable.
    EXPECT_EQ(TBURLAccess::MaskURLSecrets("http://h/a?requestSecret=abc&x=1"), "http://h/a?requestSecret=****&x=1");
}

// Runs a digest login with the right password and then with a wrong one, using the same address
// and settings object.
TEST_F(TBURLAccessTest, DigestFlagAnswersTheChallengeOnlyWithTheRightPasswordAndTheTraceMasksIt)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/members/list.html", "digest members"}});
    server.RequireDigest("/members/list.html", "editor", "s3cret-pass");
    // The flags follow the query, so cutting them must leave "?page=2" in place.
    const std::string url = server.URL("/members/list.html?page=2") + " --digest --verbose";
    TBURLConnectionSettings settings;
    settings.fUseHTTPAuthentication = kTrue;
    settings.fHTTPUserNamePassword = PMString("editor:s3cret-pass");
    Block block;
    PMString error;
    ASSERT_EQ(fAccess->HTTPGetToMemory(Text(url), &block.fData, &block.fLength, &error, &settings), 0);
    EXPECT_EQ(block.Text(), "digest members");
    EXPECT_EQ(fAccess->GetLastHTTPErrorCode(), 200);
    const std::vector<LocalHTTPServer::Request> requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    // Digest needs a challenge from the server first, so earlier requests may lack the answer; the
    // last one must carry it.
    EXPECT_EQ(requests.back().Header("Authorization").rfind("Digest ", 0), 0u) << "answered with a digest";
    const std::string trace = fAccess->GetVerboseLogResult().GetUTF8String();
    EXPECT_NE(trace.find("Authorization: ****"), std::string::npos) << trace;
    // Even the name of the scheme is covered by the mask, not just the hash behind it.
    EXPECT_EQ(trace.find("Authorization: Digest"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("s3cret"), std::string::npos) << trace;

    settings.fHTTPUserNamePassword = PMString("editor:wrong-pass");
    const IDFile file = File("list.html");
    std::ofstream(file.GetPath(), std::ios::binary) << "old";
    // Uses the call that writes a file, because there a 401 counts as a failure; read into memory,
    // the error page would be a success.
    EXPECT_EQ(fAccess->HTTPGetToFile(Text(url), file, &error, nullptr, &settings), 1);
    EXPECT_EQ(fAccess->GetLastHTTPErrorCode(), 401);
    EXPECT_NE(error.GetUTF8String().find("401"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(ReadAll(file.GetPath()), "old");
}

// Runs the same two requests with the shared client and with one that has a cookie list, and
// compares what the server received.
TEST_F(TBURLAccessTest, CookiesSetByOneRequestAreSentByTheNextOnlyWithACookieList)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/login", "welcome"}, {"/page", "content"}});
    server.SetCookie("/login", "session=abc123; Path=/");
    InterfacePtr<ITBURLAccess> access = MakeTestObject<ITBURLAccess>(kURLAccessWithCookiesTestClass);
    InterfacePtr<ITBCookieList> cookies(access.get(), IID_ITBCOOKIELIST);
    // The order matters for the indexes below: requests 0 and 1 come from the shared client, 2 and
    // 3 from the one with the list.
    for (ITBURLAccess* client : {fAccess, access.get()}) {
        Block a, b;
        PMString error;
        client->HTTPGetToMemory(Text(server.URL("/login")), &a.fData, &a.fLength, &error, nullptr);
        client->HTTPGetToMemory(Text(server.URL("/page")), &b.fData, &b.fLength, &error, nullptr);
    }
    const auto requests = server.Requests();
    // Ends the test if the count is off, since the lines below index into the list.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].Header("Cookie"), "") << "the shared client keeps no cookies";
    EXPECT_EQ(requests[3].Header("Cookie"), "session=abc123");
    ASSERT_EQ(cookies->Length(), 1);
    // The list keeps cookies as tab-separated lines that end in name and value, not as the
    // Set-Cookie text the server sent.
    EXPECT_NE(cookies->Get()[0].find("session\tabc123"), std::string::npos);

    // A failed transfer leaves the list as it was.
    Block c;
    PMString error;
    const HeldLoopbackPort refusing;
    // The port is held, so the connection is refused and no answer can bring a cookie.
    access->HTTPGetToMemory(Text("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/"), &c.fData, &c.fLength,
                            &error, nullptr);
    EXPECT_EQ(cookies->Length(), 1);
}

// Uses a client that is set not to follow redirects.
TEST_F(TBURLAccessTest, RedirectsAreNotFollowedBesideTheSwitch)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/final", "arrived"}}, {{"/hop", "HTTP/1.1 302 Found\r\nLocation: /final\r\n\r\nhop"}});
    InterfacePtr<ITBURLAccess> access = MakeTestObject<ITBURLAccess>(kURLAccessWithoutRedirectsTestClass);
    ASSERT_TRUE(access);
    Block block;
    PMString error;
    // The redirect itself is now the answer: its own body "hop" and its 302 are delivered, and
    // /final is never shown.
    EXPECT_EQ(access->HTTPGetToMemory(Text(server.URL("/hop")), &block.fData, &block.fLength, &error, nullptr), 0);
    EXPECT_EQ(block.Text(), "hop");
    EXPECT_EQ(access->GetLastHTTPErrorCode(), 302);
}

TEST_F(TBURLAccessTest, URLEncodingEscapesThePathAndKeepsTheQuery)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://h/a b.jpg", "http://h/a%20b.jpg"},
        {"http://h/100%.jpg", "http://h/100%25.jpg"},
        {"https://user@h:8080/x:y@z", "https://user@h:8080/x%3Ay%40z"},
        {"http://h/a b?q=a b&c", "http://h/a%20b?q=a b&c"},
        {"HTTP://h/a", "HTTP%3A%2F%2Fh%2Fa"},
        {"a b/c~", "a%20b%2Fc~"},
    };
    for (const auto& c : cases) EXPECT_EQ(fAccess->URLEncode(c.in), c.out) << c.in;

    // The mapping puts "tb" before the scheme in lower case and escapes the path: HTTPS becomes
    // tbhttps.
    URI mapped = fAccess->ConvertExternalURIToTBSchemeURI(WideString("HTTPS://h/a b.jpg"));
    EXPECT_EQ(mapped.GetComponent(URI::kScheme), "tbhttps");
    EXPECT_NE(mapped.GetURI().find("a%20b.jpg"), std::string::npos) << mapped.GetURI();
    // Changes the URI in place, so the same object now carries the plain scheme.
    fAccess->ConvertTBSchemeURIToExternalURI(mapped);
    EXPECT_EQ(mapped.GetComponent(URI::kScheme), "https");
    // Schemes other than the web ones pass through untouched; even the space stays.
    EXPECT_EQ(fAccess->ConvertExternalURIToTBSchemeURI(WideString("ftp://h/a b")).GetURI(), "ftp://h/a b");
}

// Compares tb_gmtime with the C library's gmtime_r, first on days where leap year rules matter and
// then on many random times.
TEST(TBGMTimeTest, MatchesTheCLibraryForKnownDaysAndRandomValues)
{
    // Returns our result, so the known days can also be compared with fixed numbers and do not
    // rest on the library alone.
    const auto check = [](time_t seconds) {
        struct tm ours {};
        struct tm theirs {};
        tb_gmtime(&ours, seconds);
        gmtime_r(&seconds, &theirs);
        // Compares the eight calendar fields; daylight saving and any further fields of the
        // platform are left out.
        EXPECT_EQ(std::tie(ours.tm_year, ours.tm_mon, ours.tm_mday, ours.tm_hour, ours.tm_min, ours.tm_sec,
                           ours.tm_wday, ours.tm_yday),
                  std::tie(theirs.tm_year, theirs.tm_mon, theirs.tm_mday, theirs.tm_hour, theirs.tm_min,
                           theirs.tm_sec, theirs.tm_wday, theirs.tm_yday))
            << seconds;
        return ours;
    };
    // 1 January 1970 was a Thursday, day 4 counted from Sunday.
    EXPECT_EQ(check(0).tm_wday, 4);
    const struct tm leapDay = check(951782400);  // 2000-02-29
    // Years count from 1900 and months and days of the year from 0: 2000 is 100, February is 1,
    // and 31 + 29 - 1 is 59.
    EXPECT_EQ(std::tie(leapDay.tm_year, leapDay.tm_mon, leapDay.tm_mday, leapDay.tm_yday), std::make_tuple(100, 1, 29, 59));
    // 2100 is divisible by 100 but not by 400, so it has no 29 February. The day after the 28th is
    // 1 March, day 31 + 28 = 59 of the year, a Monday.
    const struct tm march = check(4107456000 + 86400);  // 2100-02-28 and a day
    EXPECT_EQ(std::tie(march.tm_mon, march.tm_mday, march.tm_yday, march.tm_wday), std::make_tuple(2, 1, 59, 1));
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(16);
    // Without bounds the range is the whole of uint32, which reaches past 2038 and so beyond a
    // signed 32-bit time.
    std::uniform_int_distribution<uint32> any;
    for (int i = 0; i < 10000; ++i) check(static_cast<time_t>(any(random)));
    EXPECT_EQ(TBURLAccess::cURLTimeToIDTime(1600000000), IDTime::FromUnixTime(1600000000));
}
