// The objects the host's HTTP link subsystem gets for links of the "tbhttp" and "tbhttps"
// schemes: the provider found by scheme, the handler's names, and the state updaters that
// set a link resource's state from its server's answer, singly or in a batch.

#include "LocalHTTPServer.h"
#include "ModelHostTest.h"
#include "TBID.h"
#include "database/IDataBase.h"
#include "links/HTTPLinkSubsystem.h"
#include "links/IHTTPLinkResourceConnection.h"
#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "links/ILinkResource.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IdlePump.h"

#include <string>
#include <vector>

namespace {

class TBCusHttpLnkLinkResourceObjectsTest : public ModelHostTest {
protected:
    TBCusHttpLnkLinkResourceObjectsTest() : ModelHostTest("httplinkobjects") {}

    IDataBase* DataBase() const { return GetExecutionContextSession()->GetWorkspaceDataBase(); }
    InterfacePtr<IHTTPLinkSubsystemObjectFactory> Factory() const
    {
        return HTTPLinkSubsystem::QueryObjectFactory(URI("tbhttp://example.test/a.png"));
    }
    URI Internal(const std::string& path) const { return URI("tb" + fServer.URL(path)); }

    // A link resource of the URI, stamped as its server answers now, or with `stamp` unset
    // left unstamped.
    UIDRef NewResource(const URI& uri, bool stamp = true)
    {
        const UIDRef resource(DataBase(), DataBase()->NewUID(kLinkResourceBoss));
        InterfacePtr<ILinkResource> link(resource, IID_ILINKRESOURCE);
        link->SetURI(uri);
        InterfacePtr<IHTTPLinkResourceServerAPIWrapper> wrapper(Factory()->QueryHTTPLinkResourceServerAPIWrapper(uri, nullptr));
        const auto status = wrapper->RequestAssetStatusWithMetadata(nullptr, uri);
        if (stamp && status && status->fMetadata)
            link->SetStamp(status->fMetadata->fModificationTime, static_cast<int64>(status->fMetadata->fSize));
        return resource;
    }
    static ILinkResource::State StateOf(const UIDRef& resource)
    {
        return InterfacePtr<ILinkResource>(resource, IID_ILINKRESOURCE)->GetState();
    }

    LocalHTTPServer fServer{{{"/a.png", std::string(1234, 'a')}, {"/c.jpg", std::string(56, 'c')}}};
};

TEST_F(TBCusHttpLnkLinkResourceObjectsTest, TheProviderServesExactlyItsTwoSchemesWithNewObjects)
{
    InterfacePtr<IHTTPLinkSubsystemObjectFactory> factory = Factory();
    ASSERT_TRUE(factory);
    K2Vector<WideString> schemes{WideString("ftp")};
    factory->GetSchemes(schemes);
    EXPECT_EQ(schemes, (K2Vector<WideString>{WideString("tbhttps"), WideString("tbhttp")}));
    EXPECT_EQ(HTTPLinkSubsystem::QueryObjectFactory(URI("tbhttps://example.test/a.png")), factory);
    for (const char* other : {"http://example.test/a.png", "TBHTTP://example.test/a.png", "file:///tmp/a.png"})
        EXPECT_FALSE(HTTPLinkSubsystem::QueryObjectFactory(URI(other))) << other;

    const URI uri("tbhttp://example.test/a.png");
    InterfacePtr<ILinkResourceHandler> first(factory->QueryHandler(uri, nullptr));
    InterfacePtr<ILinkResourceHandler> second(factory->QueryHandler(uri, nullptr));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(InterfacePtr<ILinkResourceStateUpdater>(factory->QueryStateUpdater(uri, nullptr)));
    InterfacePtr<IHTTPLinkResourceConnection> connection(factory->QueryHTTPLinkResourceConnection(uri, nullptr));
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->IsConnected() && connection->IsAuthorized());
}

TEST_F(TBCusHttpLnkLinkResourceObjectsTest, TheHandlerNamesLinksByTheirOrdinaryAddress)
{
    InterfacePtr<ILinkResourceHandler> handler(Factory()->QueryHandler(URI(), nullptr));
    struct Row {
        const char* fURI;
        bool fSecure;
        const char* fLongName;
    };
    const Row rows[] = {
        {"tbhttps://example.test/a.png", true, "https://example.test/a.png"},
        {"tbhttp://example.test/a.png", false, "http://example.test/a.png"},
        {"TBHTTPS://example.test/a.png", false, "https://example.test/a.png"},
        {"https://example.test/a.png", false, "https://example.test/a.png"},
        {"file:///tmp/a.png", false, "file:///tmp/a.png"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(handler->IsHTTPSSupportedURI(URI(row.fURI)), row.fSecure ? kTrue : kFalse) << row.fURI;
        EXPECT_EQ(handler->GetLongResourceName(UIDRef(), URI(row.fURI), kFalse), WideString(row.fLongName)) << row.fURI;
    }
    EXPECT_FALSE(handler->CanGetInstanceName());
    PMString name("kept");
    EXPECT_EQ(handler->GetInstanceName(name), kSuccess);
    EXPECT_EQ(name, PMString("kept"));
}

// A resource is normal while the server's stamp is the one it was taken with, out of date
// when that changed, missing when the server has no answer; a batch answers on the main
// thread, each resource its own.
TEST_F(TBCusHttpLnkLinkResourceObjectsTest, StateUpdatersSetEachResourceFromItsServersAnswer)
{
    fServer.SetLastModified("/a.png", 1700000000);
    fServer.SetLastModified("/c.jpg", 1600000000);
    const UIDRef current = NewResource(Internal("/a.png"));
    const UIDRef missing = NewResource(Internal("/gone.png"));
    const UIDRef changed = NewResource(Internal("/c.jpg"), false);
    for (const UIDRef& resource : {current, missing, changed})
        EXPECT_EQ(StateOf(resource), ILinkResource::kInaccessible) << "not asked yet";

    InterfacePtr<ILinkResourceStateUpdater> updater(Factory()->QueryStateUpdater(URI(), nullptr));
    updater->UpdateLinkResourceState(current, kTrue, kFalse);
    EXPECT_EQ(StateOf(current), ILinkResource::kNormal);

    InterfacePtr<ILinkResourceStateBatchUpdater> batch(updater, IID_ILINKRESOURCESTATEBATCHUPDATER);
    ASSERT_TRUE(batch);
    UIDList all(DataBase());
    for (const UIDRef& resource : {current, missing, changed}) all.Append(resource.GetUID());
    fServer.SetLastModified("/a.png", 1700000500);
    batch->UpdateLinkResourceStates(all);
    EXPECT_EQ(StateOf(current), ILinkResource::kNormal) << "answers are taken on the main thread only";
    while (StateOf(changed) == ILinkResource::kInaccessible && IdlePump::WaitForPost(60000)) fHost->RunIdle();
    EXPECT_EQ(StateOf(current), ILinkResource::kOutOfDate);
    EXPECT_EQ(StateOf(missing), ILinkResource::kMissing);
    EXPECT_EQ(StateOf(changed), ILinkResource::kOutOfDate);
}

}  // namespace
