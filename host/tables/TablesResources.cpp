/*
 * Declares which implementations make up the table model, the table target and the new-table
 * command, and adds that list to the host's resources. A static initializer registers
 * GetResources, which builds the list when first called and then returns the same object.
 */
#include "tables/TablesSetup.h"

#include "tables/TablesIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "scripting/ScriptingIDs.h"

namespace {

PlugInResources MakeResources()
{
    PlugInResources r;
    r.fPluginID = kHostPluginID;
    r.fName = "host tables";
    r.fClasses = {
        {kTableModelBoss,
         kInvalidClass,
         {{IID_ITABLEMODEL, kTableModelImpl},
          {IID_ITABLETEXTCONTAINER, kTableTextContainerImpl},
          // Table labels: script labels under keys, set by the set-script-label command.
          {IID_ISCRIPTLABEL, kScriptLabelImpl}}},
        {kTableTargetBoss, kInvalidClass, {{IID_ITABLETARGET, kTableTargetImpl}}},
        {kNewTableCmdBoss,
         kInvalidClass,
         {{IID_ICOMMAND, kNewTableCmdImpl}, {IID_INEWTABLECMDDATA, kNewTableCmdDataImpl}}},
    };
    return r;
}

}  // namespace

namespace TablesSetup {

const PlugInResources& GetResources()
{
    // Built once on first use, so the returned reference stays valid for the life of the program.
    static const PlugInResources resources = MakeResources();
    return resources;
}

}  // namespace TablesSetup

// The variable exists for its initializer, which registers the function during static
// initialization.
[[maybe_unused]] static const bool gTablesResourcesAdded = AddHostResources(&TablesSetup::GetResources);
