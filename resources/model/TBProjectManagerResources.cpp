// The project manager on the session workspace, and the project boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "links/LinksIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

void AddProjectManagerResources(PlugInResources& r)
{
    r.fAddIns.push_back({kWorkspaceBoss, {{IID_ITBPROJECTMANAGER, kTBProjectManagerImpl}}});
    r.fClasses.push_back({kTBProjectBoss, kInvalidClass, {{IID_ITBPROJECT, kTBProjectImpl},
                                                        {IID_ITBPROJECTHIGHLEVEL, kTBProjectHighLevelImpl}}});
    // The configuration parts of a project that have a file of their own.
    r.fAddIns.push_back({kTBProjectBoss,
                         {{IID_ITBTEXTTAGCOLLECTION, kTBTextTagCollectionImpl},
                          {IID_ITBPAGINATIONOPTIONS, kTBPaginationOptionsImpl},
                          {IID_ITBUSERDATAPROVIDERDATA, kTBUserDataProviderDataImpl}}});
    // The same parts on their own, to hold what a view preset says before comparing it.
    r.fClasses.push_back({kTBTextTagCollectionBoss, kInvalidClass, {{IID_ITBTEXTTAGCOLLECTION, kTBTextTagCollectionImpl}}});
    r.fClasses.push_back({kTBPaginationOptionsBoss, kInvalidClass, {{IID_ITBPAGINATIONOPTIONS, kTBPaginationOptionsImpl}}});
    // Saved panel files through the host's Open and Place.
    r.fClasses.push_back({kTBPanelImportFilterBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kImportProviderServiceImpl},
                           {IID_IIMPORTPROVIDER, kTBPanelImportFilterImpl}}});
    AddTBStrings(r, {{"0x53500kTBPanelExtensionNameKey", "tbpanel"},
                     {"0x53500kTBPanelFormatNameKey", "Tabrova Zodi Panel"},
                     {"0x53500kTBMissingProjectString", "The data source \"^1\" is not in the workspace."}});
    // The step of checking a document against its data sources.
    AddTBStrings(r, {{"0x53500kTBUpdateTableMenuNameKey", "Check Document Against Data"}});
    // The question before a view file the user loads changes its data source.
    AddTBStrings(r,
                 {{"0x53500kTBConfirmViewFileProjectChangesKey",
                   "The view \"~1\" also changes the data source \"~2\":~3\rChange the data source too? "
                   "No applies the view alone."},
                  {"0x53500kTBViewFileRemovesFieldsKey", "Custom fields removed with their contents: ~1"},
                  {"0x53500kTBViewFileAddsFieldsKey", "Custom fields added: ~1"},
                  {"0x53500kTBViewFileChangesFieldsKey", "Fields whose settings change: ~1"},
                  {"0x53500kTBViewFileReplacesTextTagsKey", "The text tags are replaced by the view's."},
                  {"0x53500kTBViewFileReplacesPaginationKey", "The pagination options are replaced by the view's."}});
}

}  // namespace

TB_RESOURCE_PART(AddProjectManagerResources)
