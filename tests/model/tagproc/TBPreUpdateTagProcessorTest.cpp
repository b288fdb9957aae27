// Before an update: the image URLs of the tagged frames the update touches are collected
// once per data source and downloaded in one cache session, against a server of the test.

#include "TaggedFrameDocument.h"
#include "../core/FilesHostFixture.h"

#include "ITBImageURLCaching.h"
#include "ITBProductGroupWrapper.h"
#include "LocalHTTPServer.h"
#include "TBFrameProcessorManager.h"
#include "TBPreUpdateTagProcessor.h"

#include "user/HeadlessUser.h"

namespace {

// Collects image URLs from tagged frames and counts the requests that reach a local server. A test
// starts its server and passes it to MakeSources, since the URLs hold the server's own address,
// and that call also tags the frames. Walk then feeds the frames to a processor, whose list is
// read through Listed or fetched with DownloadImages. The image cache is shared by the processor
// and the test, so the last test can leave errors and a queue behind for the processor's session
// to clear.
class TBPreUpdateTagProcessorTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function returns from that function alone; the wrapper
        // ends this one as well, so no document is built on a half-made host.
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(SetWorkspace(fSandbox / "Workspace"));
        fHost->RunIdle();
        ASSERT_NO_FATAL_FAILURE(fDocument.Build());
    }

    // Shop: 1 and 2 share /a.jpg, 3 has /locked.jpg, 4 /b.jpg; Store: 1 has /a.jpg too.
    void MakeSources(const LocalHTTPServer& server)
    {
        // A URL's place in the list gives its record's key, so the third one, /locked.jpg, belongs
        // to record 3.
        fShop = TaggedFrameDocument::ImageSource(
            "Shop", {server.URL("/a.jpg"), server.URL("/a.jpg"), server.URL("/locked.jpg"), server.URL("/b.jpg")});
        fStore = TaggedFrameDocument::ImageSource("Store", {server.URL("/a.jpg")});
        ASSERT_TRUE(fShop && fStore);
        fDocument.TaggedFrame("Shop", "1", "Image");
        fDocument.TaggedFrame("Shop", "2", "Image");
        // The last argument puts this frame on a locked layer.
        fDocument.TaggedFrame("Shop", "3", "Image", true);
        fDocument.TaggedFrame("Store", "1", "Image");
        fDocument.TaggedFrame("Shop", "9", "Image");  // no such record
        fDocument.TaggedFrame("Shop", "1", "ID");     // no image field
    }

    // Walks every frame of the document.
    void Walk(TBPreUpdateTagProcessor& processor) const
    {
        TBFrameProcessorManager frames(fDocument.fDocument);
        frames.ProcessFrames(&processor);
    }

    static std::vector<std::string> Listed(const TBPreUpdateTagProcessor& processor)
    {
        std::vector<std::string> listed;
        for (const auto& entry : processor.GetImageURLs()) {
            const std::string url = entry.GetURL().GetUTF8String();
            // Cutting at the last slash drops the server's address, which leaves entries such as
            // "Shop /a.jpg".
            listed.push_back(entry.GetProject()->GetProjectName().GetUTF8String() + " " +
                             url.substr(url.rfind('/')));
        }
        return listed;
    }

    void TearDown() override
    {
        // Members are destroyed after TearDown returns, so the projects are let go here, while the
        // host of the base class is still up.
        fShop = InterfacePtr<ITBProject>();
        fStore = InterfacePtr<ITBProject>();
        FilesHostFixture::TearDown();
    }

    TaggedFrameDocument fDocument;
    InterfacePtr<ITBProject> fShop;
    InterfacePtr<ITBProject> fStore;
};

TEST_F(TBPreUpdateTagProcessorTest, AURLIsFetchedOncePerDataSourceInOneSession)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/a.jpg", "AAAA"}, {"/b.jpg", "BBBB"}, {"/locked.jpg", "L"}});
    ASSERT_NO_FATAL_FAILURE(MakeSources(server));
    TBPreUpdateTagProcessor processor;
    Walk(processor);
    // Shop's records 1 and 2 give one entry between them, and Store's equal URL gets its own.
    // /b.jpg is missing because no frame shows record 4 yet.
    EXPECT_EQ(Listed(processor), (std::vector<std::string>{"Shop /a.jpg", "Store /a.jpg"}))
        << "the frame on the locked layer and the unresolved ones add nothing";
    processor.DownloadImages(kFalse);
    EXPECT_EQ(server.Methods("/a.jpg"), (std::vector<std::string>{"GET", "GET"})) << "once for each data source";
    EXPECT_TRUE(server.Methods("/locked.jpg").empty());
    EXPECT_FALSE(Utils<ITBImageURLCaching>()->HasSessionErrors());
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "no summary";
}

TEST_F(TBPreUpdateTagProcessorTest, FramesOutsideTheRestrictionAddNothing)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/a.jpg", "AAAA"}, {"/b.jpg", "BBBB"}});
    ASSERT_NO_FATAL_FAILURE(MakeSources(server));
    fDocument.TaggedFrame("Shop", "4", "Image");

    // The lower-case name still matches "Shop", while Store's frame is passed over.
    TBPreUpdateTagProcessor names(K2Vector<PMString>{PMString("shop")});
    Walk(names);
    EXPECT_EQ(Listed(names), (std::vector<std::string>{"Shop /a.jpg", "Shop /b.jpg"}));

    // A wrapper holding Shop's record 4 alone.
    Utils<ITBClassFactory> factory;
    ITBProductGroupWrapper* top = factory->NewTopLevelGroupWrapper(fShop.get());
    top->AddRef();
    InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
    // GetAt counts from zero, so 3 is the record with key 4 and the image /b.jpg.
    ITBProductGroupWrapper* product = factory->NewProductWrapper(fShop.get(), records->GetAt(3), 0);
    product->SetSelected(kTrue);
    product->SetSelectedColumns(K2Vector<int32>{1});  // Image
    top->Append(product);
    {
        // The block ends the processor's life before the wrapper it was given is released.
        TBPreUpdateTagProcessor wrapper(top);
        Walk(wrapper);
        EXPECT_EQ(Listed(wrapper), (std::vector<std::string>{"Shop /b.jpg"}));
    }
    top->Release();
}

TEST_F(TBPreUpdateTagProcessorTest, AnEmptyWalkStillOpensAndClosesASession)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{});
    ASSERT_NO_FATAL_FAILURE(MakeSources(server));
    Utils<ITBImageURLCaching> cache;
    InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
    ITBField* image = records->GetAt(0)->GetFieldByIndex(1);
    cache->BeginSession();
    cache->AddURL(fShop.get(), PMString(server.URL("/gone.jpg")), image, nullptr);
    cache->DownloadImages(kFalse);
    // Without an error on record here, the check after the processor's download would pass without
    // proving anything.
    ASSERT_TRUE(cache->HasSessionErrors());
    // Queued again but left in the open session: the processor's session must forget it.
    cache->AddURL(fShop.get(), PMString(server.URL("/gone.jpg")), image, nullptr);
    // Taken after the failed request for /gone.jpg, so a later request for it would raise the
    // count.
    const size_t asked = server.Requests().size();

    TBPreUpdateTagProcessor processor(PMString("Nobody"), PMString("Image"));
    Walk(processor);
    EXPECT_TRUE(processor.GetImageURLs().empty());
    processor.DownloadImages(kTrue);
    EXPECT_FALSE(cache->HasSessionErrors()) << "a new session began";
    EXPECT_EQ(server.Requests().size(), asked) << "nothing queued";
    // Asks the cache directly: had the queued URL outlived the processor's session, this call
    // would request it again.
    cache->DownloadImages(kFalse);
    EXPECT_EQ(server.Requests().size(), asked) << "the session's end emptied the queue";
}

}  // namespace
