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
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "links/ILink.h"
#include "links/ILinkManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "testing/DocumentBuilder.h"

#include <string>
#include <vector>

namespace {

// Each test gets its own local server, while the link resources live in the host's workspace
// database or in a document built for the test. Objects under test come from the factory found by
// scheme, and results are read back from the link resources rather than from return values.
class TBCusHttpLnkLinkResourceObjectsTest : public ModelHostTest {
protected:
    TBCusHttpLnkLinkResourceObjectsTest() : ModelHostTest("httplinkobjects") {}

    IDataBase* DataBase() const { return GetExecutionContextSession()->GetWorkspaceDataBase(); }
    InterfacePtr<IHTTPLinkSubsystemObjectFactory> Factory() const
    {
        return HTTPLinkSubsystem::QueryObjectFactory(URI("tbhttp://example.test/a.png"));
    }
    // The server's own URL begins with "http", so putting "tb" in front turns it into the "tbhttp"
    // scheme while host, port and path stay the same. A request for such a URI therefore really
    // reaches fServer.
    URI Internal(const std::string& path) const { return URI("tb" + fServer.URL(path)); }

    // A link resource of the URI, stamped as its server answers now, or with `stamp` unset
    // left unstamped.
    UIDRef NewResource(const URI& uri, bool stamp = true)
    {
        const UIDRef resource(DataBase(), DataBase()->NewUID(kLinkResourceBoss));
        InterfacePtr<ILinkResource> link(resource, IID_ILINKRESOURCE);
        link->SetURI(uri);
        InterfacePtr<IHTTPLinkResourceServerAPIWrapper> wrapper(Factory()->QueryHTTPLinkResourceServerAPIWrapper(uri, nullptr));
        // The server is asked even when `stamp` is false; the answer is then dropped. A path the
        // server doesn't have yields no metadata, so such a resource stays unstamped too and the
        // helper still returns it.
        const auto status = wrapper->RequestAssetStatusWithMetadata(nullptr, uri);
        // The stamp is the pair of modification time and size, both taken from the same answer.
        if (stamp && status && status->fMetadata)
            link->SetStamp(status->fMetadata->fModificationTime, static_cast<int64>(status->fMetadata->fSize));
        return resource;
    }
    static ILinkResource::State StateOf(const UIDRef& resource)
    {
        return InterfacePtr<ILinkResource>(resource, IID_ILINKRESOURCE)->GetState();
    }

    // Two files of different sizes; the tests use any other path, such as "/gone.png", as an asset
    // that is missing.
    LocalHTTPServer fServer{{{"/a.png", std::string(1234, 'a')}, {"/c.jpg", std::string(56, 'c')}}};
};

TEST_F(TBCusHttpLnkLinkResourceObjectsTest, TheProviderServesExactlyItsTwoSchemesWithNewObjects)
{
    InterfacePtr<IHTTPLinkSubsystemObjectFactory> factory = Factory();
    ASSERT_TRUE(factory);
    // The list starts with a foreign entry so that the comparison below also shows that GetSchemes
    // replaces the contents instead of appending. The order, "tbhttps" first, is compared as well.
    K2Vector<WideString> schemes{WideString("ftp")};
    factory->GetSchemes(schemes);
    EXPECT_EQ(schemes, (K2Vector<WideString>{WideString("tbhttps"), WideString("tbhttp")}));
    // Both schemes lead to the same factory object, since the comparison is of pointers.
    EXPECT_EQ(HTTPLinkSubsystem::QueryObjectFactory(URI("tbhttps://example.test/a.png")), factory);
    // The lookup is case-sensitive: the upper-case form of a served scheme finds no factory, just
    // like plain "http".
    for (const char* other : {"http://example.test/a.png", "TBHTTP://example.test/a.png", "file:///tmp/a.png"})
        EXPECT_FALSE(HTTPLinkSubsystem::QueryObjectFactory(URI(other))) << other;

    const URI uri("tbhttp://example.test/a.png");
    InterfacePtr<ILinkResourceHandler> first(factory->QueryHandler(uri, nullptr));
    InterfacePtr<ILinkResourceHandler> second(factory->QueryHandler(uri, nullptr));
    ASSERT_TRUE(first && second);
    // Both handlers are still held here, so different pointers prove two objects; a released one
    // could have had its memory reused.
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(InterfacePtr<ILinkResourceStateUpdater>(factory->QueryStateUpdater(uri, nullptr)));
    InterfacePtr<IHTTPLinkResourceConnection> connection(factory->QueryHTTPLinkResourceConnection(uri, nullptr));
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->IsConnected() && connection->IsAuthorized());
}

TEST_F(TBCusHttpLnkLinkResourceObjectsTest, TheHandlerNamesLinksByTheirOrdinaryAddress)
{
    // The handler is obtained with an empty URI, because the naming calls work on the URI passed
    // to them and not on the one given here.
    InterfacePtr<ILinkResourceHandler> handler(Factory()->QueryHandler(URI(), nullptr));
    struct Row {
        const char* fURI;
        bool fSecure;
        const char* fLongName;
    };
    // The two calls treat case differently. "TBHTTPS" isn't accepted as a secure URI, yet its long
    // name still loses the "TB" and comes out in lower case as "https". URIs without the prefix
    // keep their text unchanged.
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
    // The call reports success but leaves its argument alone, so success doesn't tell a caller
    // that a name was written; CanGetInstanceName does.
    EXPECT_EQ(handler->GetInstanceName(name), kSuccess);
    EXPECT_EQ(name, PMString("kept"));
}

// A resource is normal while the server's stamp is the one it was taken with, out of date
// when that changed, missing when the server has no answer; a batch answers on the main
// thread, each resource its own.
TEST_F(TBCusHttpLnkLinkResourceObjectsTest, StateUpdatersSetEachResourceFromItsServersAnswer)
{
    // The times must be set before the resources are made, because NewResource copies the server's
    // current time into the stamp.
    fServer.SetLastModified("/a.png", 1700000000);
    fServer.SetLastModified("/c.jpg", 1600000000);
    const UIDRef current = NewResource(Internal("/a.png"));
    const UIDRef missing = NewResource(Internal("/gone.png"));
    // Without a stamp there is nothing the server's answer could match, so this resource must end
    // as out of date even though the file on the server never changes.
    const UIDRef changed = NewResource(Internal("/c.jpg"), false);
    // Stamping alone doesn't change the state: `current` has a stamp here and is still
    // inaccessible until an updater runs.
    for (const UIDRef& resource : {current, missing, changed})
        EXPECT_EQ(StateOf(resource), ILinkResource::kInaccessible) << "not asked yet";

    InterfacePtr<ILinkResourceStateUpdater> updater(Factory()->QueryStateUpdater(URI(), nullptr));
    // The single update finishes within the call, so the state can be read on the next line
    // without an idle slice.
    updater->UpdateLinkResourceState(current, kTrue, kFalse);
    EXPECT_EQ(StateOf(current), ILinkResource::kNormal);

    // The batch interface is queried from the updater itself, so one object serves both ways of
    // updating.
    InterfacePtr<ILinkResourceStateBatchUpdater> batch(updater, IID_ILINKRESOURCESTATEBATCHUPDATER);
    ASSERT_TRUE(batch);
    UIDList all(DataBase());
    for (const UIDRef& resource : {current, missing, changed}) all.Append(resource.GetUID());
    // Only the time moves, from 1700000000 in the stamp to 1700000500, while the size stays 1234.
    // A differing time is enough to turn `current` from normal to out of date.
    fServer.SetLastModified("/a.png", 1700000500);
    batch->UpdateLinkResourceStates(all);
    EXPECT_EQ(StateOf(current), ILinkResource::kNormal) << "answers are taken on the main thread only";
    while (StateOf(changed) == ILinkResource::kInaccessible && IdlePump::WaitForPost(60000)) fHost->RunIdle();
    // The loop above watches `changed` alone, which is last in the list. The checks on the other
    // two rely on their states being set by the time it leaves the inaccessible state.
    EXPECT_EQ(StateOf(current), ILinkResource::kOutOfDate);
    EXPECT_EQ(StateOf(missing), ILinkResource::kMissing);
    EXPECT_EQ(StateOf(changed), ILinkResource::kOutOfDate);
}

// The helper handler has the host put a link's original asset back: every link of the front
// document on a resource of the two schemes points at the asset's ordinary address, a resource
// already there takes the links over, other links stay, and one undo takes it all back.
TEST_F(TBCusHttpLnkLinkResourceObjectsTest, ReplacingWithTheOriginalAssetPointsTheLinksAtTheirAddressesInOneStep)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(0, 0, 100, 100), "x").Build();
    ASSERT_TRUE(document.GetDataBase());
    IDataBase* db = document.GetDataBase();
    // ReplaceWithOriginalAsset takes no argument and finds its document through the active
    // context, so this must come before the call.
    GetExecutionContextSession()->GetActiveContext()->SetContextDocument(document);
    InterfacePtr<ILinkManager> manager(document, IID_ILINKMANAGER);
    ASSERT_TRUE(manager);
    const auto resourceAt = [&](const URI& uri) {
        const UID resource = db->NewUID(kLinkResourceBoss);
        InterfacePtr<ILinkResource>(db, resource, IID_ILINKRESOURCE)->SetURI(uri);
        manager->AddResource(resource);
        return resource;
    };
    // Every link made here sits on the same text frame; the links differ only in the resource they
    // point at.
    const auto linkTo = [&](UID resource) {
        const UID link = db->NewUID(kLinkBoss);
        InterfacePtr<ILink> data(db, link, IID_ILINK);
        data->SetObject(builder.GetFrame(0).GetUID());
        data->SetResource(resource);
        manager->AddLink(link);
        return link;
    };
    // Four cases: `secure` can simply change its address, `plain` would become the address that
    // `there` already has, and `file` has a scheme the replacement must leave alone.
    const UID secure = resourceAt(URI("tbhttps://example.test/a%20b.png"));
    const UID plain = resourceAt(Internal("/c.jpg"));
    const UID there = resourceAt(URI(fServer.URL("/c.jpg")));
    const UID file = resourceAt(URI("file:///tmp/a.png"));
    const UID onPlain = linkTo(plain);
    for (UID resource : {secure, there, file}) linkTo(resource);
    const auto uriOf = [&](UID resource) {
        InterfacePtr<ILinkResource> found(manager->QueryResource(resource));
        return found ? found->GetURI().GetURI() : std::string("(gone)");
    };
    // Counted after the setup, so the later difference covers the replacement alone.
    const int32 steps = CmdUtils::GetUndoStepCount(db);

    InterfacePtr<ILinkResourceHandler> handler(Factory()->QueryHandler(URI(), db));
    InterfacePtr<ILinkResourceHelperHandler> helper(handler, IID_ILINKRESOURCEHELPERHANDLER);
    ASSERT_TRUE(helper);
    // The call returns nothing; whether it worked can only be read from the global error code.
    helper->ReplaceWithOriginalAsset();
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    // Only the scheme prefix goes; the escaped space "%20" is neither decoded nor escaped a second
    // time.
    EXPECT_EQ(uriOf(secure), "https://example.test/a%20b.png");
    EXPECT_EQ(uriOf(plain), "(gone)") << "the resource already at the address took its link";
    EXPECT_EQ(InterfacePtr<ILink>(manager->QueryLink(onPlain))->GetResource(), there);
    EXPECT_EQ(uriOf(file), "file:///tmp/a.png");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(db).GetUTF8String(), "Replace with Original Asset");

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    // Undo brings `plain` back under its old UID, so the UIDs taken before the replacement are
    // valid again and its link points at it once more.
    EXPECT_EQ(uriOf(secure), "tbhttps://example.test/a%20b.png");
    EXPECT_EQ(uriOf(plain), Internal("/c.jpg").GetURI());
    EXPECT_EQ(InterfacePtr<ILink>(manager->QueryLink(onPlain))->GetResource(), plain);
}

TEST_F(TBCusHttpLnkLinkResourceObjectsTest, ReplacingWithTheOriginalAssetWithoutADocumentFailsVisibly)
{
    GetExecutionContextSession()->GetActiveContext()->SetContextDocument(UIDRef());
    InterfacePtr<ILinkResourceHandler> handler(Factory()->QueryHandler(URI(), nullptr));
    InterfacePtr<ILinkResourceHelperHandler>(handler, IID_ILINKRESOURCEHELPERHANDLER)->ReplaceWithOriginalAsset();
    EXPECT_NE(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    // The error code is global state, so it is cleared here; otherwise the expected failure would
    // still be set for whatever checks the code next.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace
