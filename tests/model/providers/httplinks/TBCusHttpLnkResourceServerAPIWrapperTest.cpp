// Asset status of the link schemes "tbhttp" and "tbhttps": header-only requests to the
// address behind each URI, singly on the calling thread or in batches on worker threads
// whose results come back on the main thread.

#include "ITBPreferenceManager.h"
#include "LocalHTTPServer.h"
#include "ModelHostTest.h"
#include "TBID.h"
#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IdlePump.h"
#include "session/ISession.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Wrapper = IHTTPLinkResourceServerAPIWrapper;

// The tests call the wrapper directly and judge it from both ends: by the status objects it
// returns and by what the local server recorded, such as request methods and the highest number of
// simultaneous requests. Results of batches are delivered only while the test runs idle slices.
class TBCusHttpLnkResourceServerAPIWrapperTest : public ModelHostTest {
protected:
    TBCusHttpLnkResourceServerAPIWrapperTest() : ModelHostTest("httplinks") {}

    InterfacePtr<Wrapper> NewWrapper()
    {
        return InterfacePtr<Wrapper>(static_cast<Wrapper*>(
            CreateObject(kTBCusHttpLnkResourceServerAPIWrapperBoss, IID_IHTTPLINKRESOURCESERVERAPIWRAPPER)));
    }
    URI Internal(const std::string& path) const { return URI("tb" + fServer.URL(path)); }

    // Idle slices until the batch's callback ran; waiting on the hand-back, never on a clock.
    Wrapper::BatchResult AwaitBatch(Wrapper& wrapper, const std::vector<URI>& uris)
    {
        // Stays unset until the callback runs, so the wait can tell "not called yet" from a
        // callback that delivered a null result.
        std::optional<Wrapper::BatchResult> got;
        const std::thread::id main = std::this_thread::get_id();
        // A true return means only that the batch was accepted; the answers come later through the
        // callback.
        EXPECT_TRUE(wrapper.AsyncRequestBatchAssetStatusWithMetadata(nullptr, uris, [&](Wrapper::BatchResult result) {
            EXPECT_EQ(std::this_thread::get_id(), main) << "results arrive on the main thread";
            got = result;
        }));
        while (!got && IdlePump::WaitForPost(60000)) fHost->RunIdle();
        // If no result was handed back in time this is null, which is why callers check the
        // pointer before indexing into it.
        return got.value_or(nullptr);
    }

    LocalHTTPServer fServer{{{"/a.png", std::string(1234, 'a')}, {"/c.jpg", std::string(56, 'c')}}};
};

TEST_F(TBCusHttpLnkResourceServerAPIWrapperTest, ABatchAnswersEachURIInOrderOnTheMainThread)
{
    // The two times differ so that the comparison at the end can tell the first answer from the
    // third.
    fServer.SetLastModified("/a.png", 1700000000);
    fServer.SetLastModified("/c.jpg", 1600000000);
    InterfacePtr<Wrapper> wrapper = NewWrapper();
    ASSERT_TRUE(wrapper);
    // The missing file stands in the middle to show that a failure keeps its place: three URIs
    // give three entries, and "/c.jpg" stays at index 2.
    const Wrapper::BatchResult result =
        AwaitBatch(*wrapper, {Internal("/a.png"), Internal("/missing.png"), Internal("/c.jpg")});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 3u);
    // An ASSERT inside this lambda leaves only the lambda, so a bad first entry doesn't keep the
    // remaining entries from being checked.
    const auto expectAnswered = [](const Wrapper::StatusPtr& status, uint64 size, const std::string& path) {
        ASSERT_TRUE(status && status->fMetadata);
        EXPECT_EQ(status->fStatus, Wrapper::kStatusAvailable);
        EXPECT_EQ(status->fMetadata->fSize, size);
        EXPECT_NE(status->fMetadata->fModificationTime.GetTime(), 0u);
        // The second text joins size and modification time with a slash, so for "/a.png" it starts
        // with "1234/". It changes whenever either of the two does.
        EXPECT_EQ(status->fMetadata->fTexts[1], std::to_string(size) + "/" +
                                                    std::to_string(status->fMetadata->fModificationTime.GetTime()));
        // The third text is the path alone, without scheme, host or port.
        EXPECT_EQ(status->fMetadata->fTexts[2], path);
    };
    expectAnswered((*result)[0], 1234, "/a.png");
    // A failed request still yields a status object; only its metadata is null. Code that reads
    // the metadata has to test that pointer separately.
    ASSERT_TRUE((*result)[1]);
    EXPECT_EQ((*result)[1]->fStatus, Wrapper::kStatusFailed);
    EXPECT_FALSE((*result)[1]->fMetadata);
    expectAnswered((*result)[2], 56, "/c.jpg");
    // Compares the times with each other instead of with 1700000000 and 1600000000, so the test
    // doesn't depend on the unit GetTime uses.
    EXPECT_GT((*result)[0]->fMetadata->fModificationTime.GetTime(), (*result)[2]->fMetadata->fModificationTime.GetTime());
    for (const auto& request : fServer.Requests()) EXPECT_EQ(request.fMethod, "HEAD");
}

TEST_F(TBCusHttpLnkResourceServerAPIWrapperTest, AnEmptyBatchNeverCallsBack)
{
    InterfacePtr<Wrapper> wrapper = NewWrapper();
    bool called = false;
    // The call succeeds although the callback will never run, so a caller must not wait for one
    // after passing an empty list.
    EXPECT_TRUE(wrapper->AsyncRequestBatchAssetStatusWithMetadata(nullptr, {}, [&](Wrapper::BatchResult) { called = true; }));
    EXPECT_EQ(IdlePump::CountPosts(), 0) << "nothing was started that could hand a result back";
    fHost->RunIdle();
    EXPECT_FALSE(called);
    // The blocking batch call gives no result even for a file the server has; batches are answered
    // through the asynchronous call only.
    EXPECT_FALSE(wrapper->RequestBatchAssetStatusWithMetadata(nullptr, {Internal("/a.png")}));
}

TEST_F(TBCusHttpLnkResourceServerAPIWrapperTest, ABatchKeepsToTheConnectionLimit)
{
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    // The limit is stored as text under its preference name, and has to be in place before the
    // batch starts.
    settings->SetKeyValue(PMString("Maximum Number of Connections"), PMString("2"), PMString("Tabrova"), kFalse);
    // The delay makes requests overlap. With instant answers, six requests might never meet at the
    // server, and the check below would pass even if the limit were ignored.
    fServer.SetDelay(std::chrono::milliseconds(50));
    InterfacePtr<Wrapper> wrapper = NewWrapper();
    std::vector<URI> uris(6, Internal("/a.png"));
    const Wrapper::BatchResult result = AwaitBatch(*wrapper, uris);
    ASSERT_TRUE(result);
    for (const auto& status : *result) EXPECT_TRUE(status && status->fStatus == Wrapper::kStatusAvailable);
    // The server does the counting, so this measures requests really open together. Fewer than two
    // is accepted, because thread scheduling may keep them apart.
    EXPECT_LE(fServer.MostAtOnce(), 2);
}

TEST_F(TBCusHttpLnkResourceServerAPIWrapperTest, ASilentServerHoldsOnlyItsOwnRequestsAndOnlyUntilTheirLimit)
{
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    // Two seconds against the server's delay of thirty: the request's own limit ends it long
    // before an answer could come.
    settings->SetKeyValue(PMString("Link Status Timeout(Seconds)"), PMString("2"), PMString("Tabrova"), kFalse);
    // A second server is needed because a delay set on fServer would slow the answering batch as
    // well.
    LocalHTTPServer silent{{{"/slow.png", "x"}}};
    silent.SetDelay(std::chrono::seconds(30));
    InterfacePtr<Wrapper> wrapper = NewWrapper();
    const URI slow("tb" + silent.URL("/slow.png"));

    // This call blocks the test until the limit passes, and then reports a failed status rather
    // than a null pointer.
    const Wrapper::StatusPtr single = wrapper->RequestAssetStatusWithMetadata(nullptr, slow);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->fStatus, Wrapper::kStatusFailed) << "the request ends at its limit";

    // A batch to the silent server, then one to an answering server: the second answers
    // first, while the first still waits for its limit.
    std::vector<std::string> order;
    Wrapper::BatchResult held, answered;
    // The silent batch is started first on purpose. If batches waited for one another, "silent"
    // would be recorded first; the reverse order shows that they run independently.
    ASSERT_TRUE(wrapper->AsyncRequestBatchAssetStatusWithMetadata(nullptr, {slow}, [&](Wrapper::BatchResult result) {
        order.push_back("silent");
        held = result;
    }));
    ASSERT_TRUE(wrapper->AsyncRequestBatchAssetStatusWithMetadata(nullptr, {Internal("/a.png")},
                                                                  [&](Wrapper::BatchResult result) {
                                                                      order.push_back("answering");
                                                                      answered = result;
                                                                  }));
    while (order.size() < 2 && IdlePump::WaitForPost(60000)) fHost->RunIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"answering", "silent"}));
    ASSERT_TRUE(answered && held);
    EXPECT_EQ((*answered)[0]->fStatus, Wrapper::kStatusAvailable);
    // Running into the limit doesn't suppress the callback: the batch is delivered with a failed
    // entry in the URI's place.
    EXPECT_EQ((*held)[0]->fStatus, Wrapper::kStatusFailed);
}

TEST_F(TBCusHttpLnkResourceServerAPIWrapperTest, ASingleRequestRunsAtOnceAndPrintsNothing)
{
    InterfacePtr<Wrapper> wrapper = NewWrapper();
    // Capturing ends with GetCapturedStdout, before the first ASSERT, so no early return can leave
    // the output redirected.
    testing::internal::CaptureStdout();
    const Wrapper::StatusPtr found = wrapper->RequestAssetStatusWithMetadata(nullptr, Internal("/c.jpg"));
    // Cutting the four characters "http" from the server's URL and putting "TBHTTP" in front gives
    // the same address with a capitalised scheme. It isn't converted, so the request fails
    // although the file exists.
    const Wrapper::StatusPtr capitals =
        wrapper->RequestAssetStatusWithMetadata(nullptr, URI("TBHTTP" + fServer.URL("/c.jpg").substr(4)));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "response headers are not printed";
    ASSERT_TRUE(found && found->fMetadata);
    EXPECT_EQ(found->fMetadata->fSize, 56u);
    ASSERT_TRUE(capitals);
    EXPECT_EQ(capitals->fStatus, Wrapper::kStatusFailed) << "the scheme is converted only as written";

    URI download;
    std::multimap<WideString, WideString> headers;
    // This only rewrites the URI: the "tb" is dropped and the rest kept. The host named here need
    // not exist for the call to succeed.
    EXPECT_TRUE(wrapper->FetchAssetPathAndRequestHeadersForDownload(nullptr, URI("tbhttps://example.test/x.png"),
                                                                    download, headers));
    EXPECT_EQ(download.GetURI(), "https://example.test/x.png");
    std::string token = "old";
    EXPECT_TRUE(wrapper->GenerateSessionToken(nullptr, token));
    EXPECT_EQ(token, "");
}

TEST_F(TBCusHttpLnkResourceServerAPIWrapperTest, PollingSettingsComeFromThePreferences)
{
    InterfacePtr<Wrapper> wrapper = NewWrapper();
    // The variables start at zero, so the values checked below must have been written by the call.
    int32 connections = 0;
    int64 maxDelay = 0, pollDelay = 0;
    EXPECT_TRUE(wrapper->GetPollingSettings(nullptr, connections, maxDelay, pollDelay));
    EXPECT_EQ(connections, 10);
    // The preferences hold seconds while the call returns a thousand times that, so the default of
    // 180000 stands for 180 seconds.
    EXPECT_EQ(maxDelay, 180000);
    EXPECT_EQ(pollDelay, 120000);

    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    settings->SetKeyValue(PMString("Status Poll Delay(Seconds)"), PMString("30"), PMString("Tabrova"), kFalse);
    settings->SetKeyValue(PMString("Status Poll Max. Delay(Seconds)"), PMString("soon"), PMString("Tabrova"), kFalse);
    // The same wrapper picks up the new values, so the settings are read on each call and not kept
    // from its creation. "30" becomes 30000, and "soon" falls back to the default.
    EXPECT_TRUE(wrapper->GetPollingSettings(nullptr, connections, maxDelay, pollDelay));
    EXPECT_EQ(pollDelay, 30000);
    EXPECT_EQ(maxDelay, 180000) << "a value that is no number counts as not set";
}

}  // namespace
