// Parallel downloads of image URL requests against a server of the test's own.

#include "ITBPreferenceManager.h"
#include "ITBURLAccess.h"
#include "LocalHTTPServer.h"
#include "ModelHostTest.h"
#include "TBURLRequest.h"

#include "base/AFile.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <fstream>
#include <iterator>

namespace {

// While set, making a multi handle fails as it does when libcurl runs out of memory.
bool gMultiInitFails = false;

}  // namespace

// Stands in front of libcurl's own, which it calls unless the test wants the failure.
extern "C" CURLM* curl_multi_init()
{
    using Init = CURLM* (*)();
    // RTLD_NEXT looks for the next definition after this one, which is libcurl's; a plain lookup
    // could find this function again and recurse. The static keeps the result, so the search is
    // made once.
    static const auto real = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "curl_multi_init"));
    // A failed lookup also answers null, which the caller sees as the same failure.
    return gMultiInitFails || !real ? nullptr : real();
}

namespace {

std::string ReadAllMulti(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty text.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds what the tests of parallel downloads share: the client under test, a way to change the
// settings it reads, and a maker of requests. Every file goes below the sandbox folder, so the
// tests can look there for what a download left behind.
class TBURLAccessMultiTest : public ModelHostTest {
protected:
    TBURLAccessMultiTest() : ModelHostTest("multi") {}
    void HostStarted() override { fAccess = Utils<ITBURLAccess>().get(); }

    // The assertion leaves only this helper: without a store the failure is recorded and the
    // calling test goes on.
    void SetSetting(const char* key, const char* value)
    {
        InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
        ASSERT_TRUE(store);
        store->SetKeyValue(PMString(key), PMString(value), PMString("Tabrova"), kFalse);
    }

    // Pairs a path on the given server with a file below the sandbox. The file may name a folder,
    // as "no/folder/x.jpg" does further down, and nothing here creates it.
    TBURLRequest Request(const LocalHTTPServer& server, const std::string& path, const std::string& file,
                         int32 kind = TBURLRequest::kDownload) const
    {
        TBURLRequest request(kind);
        request.fURL = PMString(server.URL(path), PMString::kDontTranslateDuringCall);
        request.fLocalFile = IDFile(fSandbox / file);
        return request;
    }

    // The utility service, borrowed: it lives as long as the host.
    ITBURLAccess* fAccess = nullptr;
};

}  // namespace

// Runs 25 downloads under a limit of 3 and checks the peak seen by the server, each file, the
// times and the progress bar. A second list then shows the one case that runs without any overlap.
TEST_F(TBURLAccessMultiTest, DownloadsRunAtMostTheAllowedNumberAtOnce)
{
    std::map<std::string, std::string> bodies;
    // Each body carries its number, so an answer stored in the wrong file would show.
    for (int i = 0; i < 25; ++i) bodies["/img" + std::to_string(i) + ".jpg"] = "image " + std::to_string(i);
    LocalHTTPServer server(bodies);
    // Slow answers keep transfers open long enough to overlap; instant ones could finish one by
    // one and leave the limit untested.
    server.SetDelay(std::chrono::milliseconds(50));
    server.HoldUntilAtOnce(3);
    server.SetLastModified("/img3.jpg", 1500000000);
    SetSetting("Maximum Number of Connections", "3");
    K2Vector<TBURLRequest> requests;
    for (int i = 0; i < 25; ++i)
        requests.push_back(Request(server, "/img" + std::to_string(i) + ".jpg", "img" + std::to_string(i) + ".jpg"));

    EXPECT_EQ(fAccess->HTTPGetToFileMulti(requests), 0);
    EXPECT_LE(server.MostAtOnce(), 3);
    // The upper bound alone would also hold for downloads made one after another.
    EXPECT_GE(server.MostAtOnce(), 2) << "the transfers overlap";
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(requests[i].fStatus, 0) << i;
        EXPECT_EQ(ReadAllMulti(fSandbox / ("img" + std::to_string(i) + ".jpg")), "image " + std::to_string(i));
    }
    // The server's time must reach both the request and the file on disk, for the one path that
    // was given a time.
    EXPECT_EQ(requests[3].fModificationTime, IDTime::FromUnixTime(1500000000));
    EXPECT_EQ(AFile(requests[3].fLocalFile).GetModificationTime(), IDTime::FromUnixTime(1500000000));
    // The body is "image 3", which is 7 bytes.
    EXPECT_EQ(requests[3].fContentLength, 7);
    const auto bars = HeadlessUser::Get().GetRecord(UserEventKind::kProgress);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.back().fAction, "close");
    // The bar counts downloads: its range is the request count and it ends at the last one.
    EXPECT_NE(bars.front().fDetail.find("25"), std::string::npos) << bars.front().fDetail;
    // Starts at -1, so a bar that never moved fails the check. The loop keeps the last position
    // reported, which must be 25.
    int32 lastPosition = -1;
    for (const auto& event : bars)
        if (event.fAction == "position") lastPosition = event.fAnswer;
    EXPECT_EQ(lastPosition, 25);

    // A URL with "--verbose" makes the whole list run one at a time.
    server.SetDelay(std::chrono::milliseconds(0));
    // A new server starts its own count; the first one already remembers a peak above 1.
    LocalHTTPServer single(bodies);
    single.SetDelay(std::chrono::milliseconds(20));
    K2Vector<TBURLRequest> traced;
    for (int i = 0; i < 6; ++i)
        traced.push_back(Request(single, "/img" + std::to_string(i) + ".jpg", "t" + std::to_string(i) + ".jpg"));
    // Only the fifth of six requests carries the flag, and the limit is still 3, so the peak of 1
    // below comes from the flag alone.
    traced[4].fURL.Append(" --verbose");
    EXPECT_EQ(fAccess->HTTPGetToFileMulti(traced), 0);
    EXPECT_EQ(single.MostAtOnce(), 1);
}

// Cancels a list of 25 early and checks that status, file and server tell the same story for each
// request.
TEST_F(TBURLAccessMultiTest, CancellingLeavesRequestsThatNeverStartedCancelled)
{
    std::map<std::string, std::string> bodies;
    for (int i = 0; i < 25; ++i) bodies["/img" + std::to_string(i) + ".jpg"] = "image";
    LocalHTTPServer server(bodies);
    server.SetDelay(std::chrono::milliseconds(20));
    SetSetting("Maximum Number of Connections", "3");
    K2Vector<TBURLRequest> requests;
    for (int i = 0; i < 25; ++i)
        requests.push_back(Request(server, "/img" + std::to_string(i) + ".jpg", "img" + std::to_string(i) + ".jpg"));
    // The cancel has to be queued before the call, which returns only when the whole list is dealt
    // with.
    HeadlessUser::Get().QueueProgressCancel(1);
    EXPECT_EQ(fAccess->HTTPGetToFileMulti(requests), ITBURLAccess::kCancelled);
    int done = 0;
    int cancelled = 0;
    for (const TBURLRequest& request : requests) {
        // After a cancel a request is either finished (0) or cancelled (2); no third state, such
        // as a half-done transfer reported as an error, may appear.
        EXPECT_TRUE(request.fStatus == 0 || request.fStatus == 2) << request.fStatus;
        if (request.fStatus == 0) ++done;
        if (request.fStatus == 2) ++cancelled;
        // The file exists exactly when the status is 0, so callers can rely on the status without
        // looking at the disk.
        EXPECT_EQ(request.fStatus == 0, std::filesystem::exists(request.fLocalFile.GetPath()));
    }
    EXPECT_GE(done, 1);
    // The two counts add up to 25, so at least 18 cancelled means that at most 7 downloads were
    // finished.
    EXPECT_GE(cancelled, 18);
    // Each request that reached the server was also completed: the cancelled ones never got that
    // far.
    EXPECT_EQ(static_cast<int>(server.Requests().size()), done);
}

// Without a multi handle nothing is fetched: each request that was to run says so, and no
// caller can count it as downloaded.
TEST_F(TBURLAccessMultiTest, WithoutAMultiHandleEveryRequestFails)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/a.jpg", "a"}});
    // The first two requests are meant to run, as a download and as a check; the third is not, and
    // must not be marked as failed.
    K2Vector<TBURLRequest> requests = {
        Request(server, "/a.jpg", "a.jpg"),
        Request(server, "/a.jpg", "checked.jpg", TBURLRequest::kCheckOnly),
        Request(server, "/a.jpg", "skipped.jpg", TBURLRequest::kSkip),
    };
    // The switch is shared by the whole program, so it is set for this one call and reset before
    // anything is checked; later tests need real handles again.
    gMultiInitFails = true;
    const int32 result = fAccess->HTTPGetToFileMulti(requests);
    gMultiInitFails = false;
    EXPECT_EQ(result, ITBURLAccess::kFailed);
    // Both kinds that were to run carry the code and a text, so a caller showing the text has
    // something to show.
    for (int i : {0, 1}) {
        EXPECT_EQ(requests[i].fStatus, CURLE_FAILED_INIT) << i;
        EXPECT_FALSE(requests[i].fErrorText.IsEmpty()) << i;
    }
    EXPECT_EQ(requests[2].fStatus, 0) << "a skipped request was never to run";
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "a.jpg"));
    EXPECT_TRUE(server.Requests().empty());
}

// Puts nearly every way a request can end into one list and checks that each gets its own status,
// while files already on disk keep their content unless a whole new body arrived.
TEST_F(TBURLAccessMultiTest, FailuresAndChecksLeaveCachedFilesAsTheyWere)
{
    // The body of /big.jpg is 2 MB against the limit of 1 MB set below. /endless.jpg announces
    // 5000 bytes but has only 300, so it can never be complete.
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/here.jpg", "fresh"}, {"/big.jpg", std::string(2 * 1024 * 1024, 'b')}},
                           {{"/endless.jpg", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(300, 'e')}},
                           {"/endless.jpg"});
    server.SetLastModified("/here.jpg", 1400000000);
    SetSetting("Maximum Image Download Size(MB)", "1");
    // These files stand for earlier downloads. here.jpg is left out, since its check must not
    // create it, and so are the targets of the last two requests.
    for (const char* name : {"gone.jpg", "checked.jpg", "big.jpg", "endless.jpg", "skipped.jpg"})
        std::ofstream(fSandbox / name, std::ios::binary) << "cached";
    K2Vector<TBURLRequest> requests = {
        Request(server, "/gone.jpg", "gone.jpg"),
        Request(server, "/gone.jpg", "checked.jpg", TBURLRequest::kCheckOnly),
        Request(server, "/here.jpg", "here.jpg", TBURLRequest::kCheckOnly),
        Request(server, "/big.jpg", "big.jpg"),
        Request(server, "/here.jpg", "skipped.jpg", TBURLRequest::kSkip),
        Request(server, "/here.jpg", "no/folder/x.jpg"),
        Request(server, "/here.jpg", "earlier.jpg"),
    };
    // A status that is not 0 before the call must come back unchanged, although the address is one
    // the server could answer.
    requests[6].fStatus = 7;
    // One result covers the list: some requests succeed, yet it is 1 because others failed. The
    // single causes are in each request.
    EXPECT_EQ(fAccess->HTTPGetToFileMulti(requests), 1);
    EXPECT_EQ(requests[0].fStatus, 22);
    EXPECT_NE(requests[0].fErrorText.GetUTF8String().find("404"), std::string::npos);
    // A check of a missing page fails with the same status as a download of it.
    EXPECT_EQ(requests[1].fStatus, 22);
    EXPECT_EQ(requests[2].fStatus, 0);
    EXPECT_EQ(requests[2].fModificationTime, IDTime::FromUnixTime(1400000000));
    // The length of "fresh", learned although no body was stored.
    EXPECT_EQ(requests[2].fContentLength, 5);
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "here.jpg")) << "a check fetches no body";
    EXPECT_NE(requests[3].fErrorText.GetUTF8String().find("larger than the limit of 1 MB"), std::string::npos)
        << requests[3].fErrorText.GetUTF8String();
    EXPECT_EQ(requests[4].fStatus, 0);
    // The folder "no/folder" was never made, so this request fails on its target and not on the
    // server, which has the page.
    EXPECT_EQ(requests[5].fStatus, ITBURLAccess::kFileNotWritable);
    EXPECT_EQ(requests[6].fStatus, 7);

    // The time limit, alone in its list: the other transfers do not race its clock, however
    // slow the machine.
    SetSetting("Image Download Timeout(Seconds)", "1");
    K2Vector<TBURLRequest> endless = {Request(server, "/endless.jpg", "endless.jpg")};
    EXPECT_EQ(fAccess->HTTPGetToFileMulti(endless), 1);
    EXPECT_NE(endless[0].fErrorText.GetUTF8String().find("took longer than the limit of 1 seconds"),
              std::string::npos)
        << endless[0].fErrorText.GetUTF8String();
    // Covers both calls above: the old content is still there and no partial file is left, whether
    // the request failed, was a check or was skipped.
    for (const char* name : {"gone.jpg", "checked.jpg", "big.jpg", "endless.jpg", "skipped.jpg"}) {
        EXPECT_EQ(ReadAllMulti(fSandbox / name), "cached") << name;
        EXPECT_FALSE(std::filesystem::exists(fSandbox / (std::string(name) + ".part"))) << name;
    }
    K2Vector<TBURLRequest> none;
    // An empty list is a success, not an error.
    EXPECT_EQ(fAccess->HTTPGetToFileMulti(none), 0);
}
