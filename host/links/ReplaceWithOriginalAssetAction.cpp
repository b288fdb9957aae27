// The host's replace-with-original-asset action: the links of the front document whose
// resources an HTTP link scheme's provider serves are pointed at the assets themselves, at the
// address the scheme's server API wrapper downloads each one from. One undo step.

#include "LinkEdits.h"
#include "links/HTTPLinkSubsystem.h"
#include "links/IHTTPLinkResourceConnection.h"
#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "links/ILink.h"
#include "links/ILinkResource.h"

#include "actions/ActionsIDs.h"
#include "actions/ActionsSetup.h"
#include "actions/CActionComponent.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/IActiveContext.h"

#include <map>

namespace {

// The address the scheme's provider downloads the asset of `uri` from; false when no provider
// serves the scheme or it names none.
bool OriginalAssetOf(const URI& uri, IDataBase* db, URI* original)
{
    // A factory for the URI is what marks its scheme as served; the action below uses the same
    // test to choose its resources.
    InterfacePtr<IHTTPLinkSubsystemObjectFactory> factory = HTTPLinkSubsystem::QueryObjectFactory(uri);
    if (!factory) return false;
    InterfacePtr<IHTTPLinkResourceServerAPIWrapper> wrapper(factory->QueryHTTPLinkResourceServerAPIWrapper(uri, db));
    InterfacePtr<IHTTPLinkResourceConnection> connection(factory->QueryHTTPLinkResourceConnection(uri, db));
    std::multimap<WideString, WideString> headers;
    // The request headers are collected because the call asks for them, then dropped: only the
    // address is kept. Callers may use *original only when this returns true.
    return wrapper && wrapper->FetchAssetPathAndRequestHeadersForDownload(connection.get(), uri, *original, headers) &&
           !original->IsEmpty();
}

// Its item list holds link resources, not links. Each is either readdressed in place or, when
// another resource already has the address, emptied of its links in favour of that one.
class ReplaceWithOriginalAssetCmd : public Command {
public:
    explicit ReplaceWithOriginalAssetCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override
    {
        return PMString("Replace with Original Asset", PMString::kDontTranslateDuringCall);
    }

    void Do() override
    {
        const UIDList& resources = GetItemListReference();
        IDataBase* db = resources.GetDataBase();
        InterfacePtr<ILinkManager> manager = LinkEdits::QueryManager(db);
        if (!manager) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        for (int32 i = 0; i < resources.Length(); ++i) {
            InterfacePtr<ILinkResource> resource(manager->QueryResource(resources[i]));
            URI original;
            // The first resource that cannot be found or has no original address ends the command
            // with kFailure, and those after it are not visited.
            if (!resource || !OriginalAssetOf(resource->GetURI(), db, &original))
                return ErrorUtils::PMSetGlobalErrorCode(kFailure);
            // A resource already at that address takes the links over: one asset, one resource.
            const UID existing = manager->FindResource(original);
            // With no other resource at the address, changing the URI is enough, since the links
            // refer to the resource and not to the address. The second test covers a resource that
            // is already there, which must not hand its links to itself. If A and B both lead to
            // address X, A takes X first; B then finds A, passes its links to it and is left
            // without any.
            if (!existing.IsValid() || existing == resources[i]) {
                resource->SetURI(original);
                continue;
            }
            // The links are listed before any is moved, because SetResource changes which links
            // belong to the resource.
            UIDList links(db);
            manager->GetLinksOfResource(resources[i], &links);
            for (int32 l = 0; l < links.Length(); ++l) {
                InterfacePtr<ILink> link(manager->QueryLink(links[l]));
                if (link) link->SetResource(existing);
            }
            // Has to wait until the links have moved, as the resource counts as used before that.
            LinkEdits::DropIfUnused(db, resources[i]);
        }
    }
};

// Only picks the resources; the edits are left to the command, so that they form one step.
class ReplaceWithOriginalAssetAction : public CActionComponent {
public:
    explicit ReplaceWithOriginalAssetAction(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID, const PMPoint&, IPMUnknown*) override
    {
        // Without a context the reference is empty, and its database goes to QueryManager as it
        // is. Lack of a manager is reported as a failure.
        const UIDRef document = context ? context->GetContextDocumentRef() : UIDRef();
        InterfacePtr<ILinkManager> manager = LinkEdits::QueryManager(document.GetDataBase());
        if (!manager) return ErrorUtils::PMSetGlobalErrorCode(kFailure);

        UIDList served(document.GetDataBase());
        // The UIDs are gathered in full before the command runs. The command may drop resources,
        // which would shift the indexes this loop walks.
        for (int32 i = 0; i < manager->GetResourceCount(); ++i) {
            InterfacePtr<ILinkResource> resource(manager->QueryResource(manager->GetNthResourceUID(i)));
            // Embedded resources are left out. The factory is queried only to see whether one
            // exists and is released at once.
            if (resource && !resource->IsEmbedded() && HTTPLinkSubsystem::QueryObjectFactory(resource->GetURI()))
                served.Append(manager->GetNthResourceUID(i));
        }
        // Nothing to replace is no error: no command is made, so no empty undo step appears.
        if (served.IsEmpty()) return;
        // The list passed here is what Do reads back through GetItemListReference.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kReplaceWithOriginalAssetCmdBoss, served));
        if (command) CmdUtils::ProcessCommand(command);
    }
};

// Built once, on the first call. It declares two classes, the action and the command it processes,
// by the implementation IDs registered below.
const PlugInResources& Resources()
{
    static const PlugInResources resources{
        kHostPluginID,
        "host links: replace with original asset",
        {{kReplaceWithOriginalAssetActionBoss,
          kInvalidClass,
          {{IID_IACTIONCOMPONENT, kReplaceWithOriginalAssetActionImpl}}},
         {kReplaceWithOriginalAssetCmdBoss, kInvalidClass, {{IID_ICOMMAND, kReplaceWithOriginalAssetCmdImpl}}}},
        {},
        {},
        {},
    };
    return resources;
}

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ReplaceWithOriginalAssetAction, kReplaceWithOriginalAssetActionImpl)
REGISTER_HOST_IMPLEMENTATION(ReplaceWithOriginalAssetCmd, kReplaceWithOriginalAssetCmdImpl)

[[maybe_unused]] static const bool gReplaceWithOriginalAssetResourcesAdded = AddHostResources(&Resources);
// Ties the action ID and its name to the boss that carries the action component, during static
// initialization.
[[maybe_unused]] static const bool gReplaceWithOriginalAssetDeclared = ActionsSetup::DeclareHostAction(
    kReplaceWithOriginalAssetActionID, "Replace with Original Asset", kReplaceWithOriginalAssetActionBoss);
