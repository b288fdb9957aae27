// The links module's classes and add-ins: links on documents, the link object on image
// items and the resource block their file embeds, the utilities, the import providers and
// the commands.

#include "links/LinksIDs.h"

#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/SessionIDs.h"

namespace {

// The table is built on the first call and then kept for the life of the program, so each call
// returns a reference to the same object and callers may hold on to it.
const PlugInResources& LinksResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host links";
        // Puts the command's own implementation ahead of the data interfaces it carries. For
        // example, kRelinkCmdBoss ends up with IID_ICOMMAND first and IID_ISTRINGDATA second, and
        // kEmbedLinkCmdBoss, which passes no data, has IID_ICOMMAND alone. The list is taken by
        // value, so the insert and the move work on the lambda's own copy.
        const auto command = [](ClassID cls, ImplementationID impl, std::vector<InterfaceImplPair> data = {}) {
            data.insert(data.begin(), {IID_ICOMMAND, impl});
            return ClassDeclaration{cls, kInvalidClass, std::move(data)};
        };
        // The import providers share one service implementation and differ in their
        // IID_IIMPORTPROVIDER; the image provider adds a preview. Each implementation ID here
        // needs a registered factory: Boss leaves the slot of an ID without one empty, and a query
        // for that interface then returns null instead of reporting an error.
        r.fClasses = {
            {kLinkBoss, kInvalidClass, {{IID_ILINK, kLinkImpl}, {IID_IDATALINK, kDataLinkImpl}}},
            {kLinkResourceBoss,
             kInvalidClass,
             {{IID_ILINKRESOURCE, kLinkResourceImpl}, {IID_IDATALINK, kDataLinkImpl}}},
            {kImageImportProviderBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kImportProviderServiceImpl},
              {IID_IIMPORTPROVIDER, kImageImportProviderImpl},
              {IID_IIMPORTPREVIEW, kImageImportPreviewImpl}}},
            {kTextImportProviderBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kImportProviderServiceImpl}, {IID_IIMPORTPROVIDER, kTextImportProviderImpl}}},
            {kTaggedTextImportProviderBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kImportProviderServiceImpl},
              {IID_IIMPORTPROVIDER, kTaggedTextImportProviderImpl}}},
            {kSnippetImportProviderBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kImportProviderServiceImpl}, {IID_IIMPORTPROVIDER, kSnippetImportProviderImpl}}},
            {kSnippetImportResultBoss, kInvalidClass, {{IID_IUIDLISTDATA, kUIDListDataImpl}}},
            {kBookBoss, kInvalidClass, {{IID_IBOOK, kBookImpl}, {IID_IBOOKCONTENTMGR, kBookContentMgrImpl}}},
            {kBookContentBoss, kInvalidClass, {{IID_IBOOKCONTENT, kBookContentImpl}}},
            command(kImportResourceCmdBoss, kImportResourceCmdImpl,
                    {{IID_IIMPORTRESOURCECMDDATA, kImportResourceCmdDataImpl}}),
            command(kImportAndPlaceCmdBoss, kImportAndPlaceCmdImpl,
                    {{IID_IIMPORTRESOURCECMDDATA, kImportResourceCmdDataImpl}, {IID_IPLACEPIDATA, kPlacePIDataImpl}}),
            command(kRestoreLinkCmdBoss, kRestoreLinkCmdImpl, {{IID_IRESTORELINKCMDDATA, kRestoreLinkCmdDataImpl}}),
            command(kEmbedLinkCmdBoss, kEmbedLinkCmdImpl),
            command(kRelinkCmdBoss, kRelinkCmdImpl, {{IID_ISTRINGDATA, kStringDataImpl}}),
            command(kUpdateLinkCmdBoss, kUpdateLinkCmdImpl),
            command(kSetPDFPlacePrefsCmdBoss, kSetPDFPlacePrefsCmdImpl, {{IID_IPDFPLACEPREFS, kPDFPlacePrefsImpl}}),
            command(kSetDocumentPlacePrefsCmdBoss, kSetDocumentPlacePrefsCmdImpl,
                    {{IID_IDOCUMENTPLACEPREFS, kDocumentPlacePrefsImpl}}),
        };
        // These interfaces are added to classes that this table does not declare. The workspace
        // gets the same two place preference implementations that the preference commands above
        // carry, which lets those commands copy from one instance to the other through one
        // interface.
        r.fAddIns = {
            {kDocBoss, {{IID_ILINKMANAGER, kLinkManagerImpl}}},
            {kImageItemBoss, {{IID_ILINKOBJECT, kLinkObjectImpl}, {IID_IIMAGERESOURCEBLOCK, kImageResourceBlockImpl}}},
            {kUtilsBoss,
             {{IID_ILINKFACADE, kLinkFacadeImpl},
              {IID_IURIUTILS, kURIUtilsImpl},
              {IID_IHTTPLINKASSETCACHE, kHTTPLinkAssetCacheImpl},
              {IID_IBOOKUTILS, kBookUtilsImpl}}},
            {kAppBoss, {{IID_IBOOKMANAGER, kBookManagerImpl}}},
            {kWorkspaceBoss,
             {{IID_IPDFPLACEPREFS, kPDFPlacePrefsImpl}, {IID_IDOCUMENTPLACEPREFS, kDocumentPlacePrefsImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// Runs during static initialization. The variable exists only to make the call happen and nothing
// reads it, hence maybe_unused. The function is handed over, not the finished table.
[[maybe_unused]] static const bool gLinksResourcesAdded = AddHostResources(&LinksResources);
