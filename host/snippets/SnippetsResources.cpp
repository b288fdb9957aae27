// The snippets module's classes and its utilities on the utility boss.

#include "snippets/SnippetsIDs.h"

#include "layout/LayoutIDs.h"
#include "libraries/LibrariesIDs.h"
#include "text/TextIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// The list is built on the first call and kept in a function static, so later calls return the
// same object and the reference stays good until the program ends.
const PlugInResources& SnippetsResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host snippets";
        r.fClasses = {
            {kSnippetRootBoss, kInvalidClass, {{IID_IHIERARCHY, kHierarchyImpl}, {IID_ISTORYLIST, kStoryListImpl}}},
            {kImportSnippetCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kImportSnippetCmdImpl}, {IID_ISNIPPETIMPORTCMDDATA, kSnippetImportCmdDataImpl}}},
        };
        // These interfaces join a boss that is not among the classes listed above.
        r.fAddIns = {
            {kUtilsBoss,
             {{IID_ISNIPPETEXPORT, kSnippetExportImpl},
              {IID_ISNIPPETIMPORT, kSnippetImportImpl},
              {IID_ILIBRARYASSETCOMMANDS, kLibraryAssetCommandsImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

// Nothing reads the flag: its initializer is there to make the call during static initialization.
// It hands over the function's address, so this line does not build the list itself.
[[maybe_unused]] static const bool gSnippetsResourcesAdded = AddHostResources(&SnippetsResources);
