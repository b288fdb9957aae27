// The command factory on the utility boss, and the command classes its builders make:
// each with the data interfaces the builder fills.

#include "ITBFormattingRulesDocData.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

// Puts the command factory on the utility boss and declares one class for each command through a
// local helper. A class pairs the command's implementation with the data interfaces that carry its
// arguments, so a builder can fill in only what is listed here for that class. Several commands
// share a data implementation, and a change to one of those reaches each command that lists it.
void AddCommandsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBCOMMANDS, kTBCommandsImpl}}});

    auto command = [&r](ClassID cls, ImplementationID impl, std::vector<InterfaceImplPair> data = {}) {
        // The command interface goes in front of the data, which is why data is taken by value:
        // the helper changes its own copy and then moves it into the class. For
        // kTBSetRecordsLibraryStatusCmdBoss the two pairs given become three: command, record
        // list, integer. With no data given, the class holds the command interface alone.
        data.insert(data.begin(), {IID_ICOMMAND, impl});
        r.fClasses.push_back({cls, kInvalidClass, std::move(data)});
    };
    command(kTBDiscardHistoryCmdBoss, kTBDiscardHistoryCmdImpl);
    command(kTBSetRecordsLibraryStatusCmdBoss, kTBSetRecordsLibraryStatusCmdImpl,
            {{IID_ITBRECORDLIST, kTBRecordListImpl}, {IID_IINTDATA, kIntDataImpl}});
    // Increment and decrement carry the same data interface and implementation; only the command
    // implementation tells them apart.
    command(kTBIncrementPlacedCountCmdBoss, kTBIncrementPlacedCountCmdImpl,
            {{IID_ITBPLACEDCOUNTCMDDATA, kTBPlacedCountCmdDataImpl}});
    command(kTBDecrementPlacedCountCmdBoss, kTBDecrementPlacedCountCmdImpl,
            {{IID_ITBPLACEDCOUNTCMDDATA, kTBPlacedCountCmdDataImpl}});
    command(kTBSetAutoPickupDataCmdBoss, kTBSetAutoPickupDataCmdImpl, {{IID_ITBAUTOPICKUPDATA, kTBAutoPickupDataImpl}});
    command(kTBDeleteFieldMarkerCmdBoss, kTBDeleteFieldMarkerCmdImpl, {{IID_IRANGEDATA, kRangeDataImpl}});
    command(kTBCleanupStoryCmdBoss, kTBCleanupStoryCmdImpl, {{IID_IRANGEDATA, kRangeDataImpl}});
    command(kTBPlaceFieldCmdBoss, kTBPlaceFieldCmdImpl, {{IID_ITBPLACEFIELDCMDDATA, kTBPlaceFieldCmdDataImpl}});
    // Carries the error data as well as the item data, with the same implementation that
    // kTBSetPageItemErrorCmdBoss uses alone.
    command(kTBSetPageItemDataCmdBoss, kTBSetPageItemDataCmdImpl,
            {{IID_ITBSETPAGEITEMDATACMDDATA, kTBSetPageItemDataCmdDataImpl},
             {IID_ITBSETPAGEITEMERRORCMDDATA, kTBSetPageItemErrorCmdDataImpl}});
    command(kTBSetPageItemProjectNameCmdBoss, kTBSetPageItemProjectNameCmdImpl, {{IID_ISTRINGDATA, kStringDataImpl}});
    command(kTBPreDeletePageItemCmdBoss, kTBPreDeletePageItemCmdImpl);
    command(kTBSetPageItemErrorCmdBoss, kTBSetPageItemErrorCmdImpl,
            {{IID_ITBSETPAGEITEMERRORCMDDATA, kTBSetPageItemErrorCmdDataImpl}});
    // The numbers are spread over three interfaces, a pair of integers, a single integer and a
    // real number, so each can be asked for by its own ID.
    command(
        kTBPostInsertRowsCmdBoss, kTBPostInsertRowsCmdImpl,
        {{IID_ITWOINTDATA, kTwoIntDataImpl}, {IID_IINTDATA, kIntDataImpl}, {IID_IREALNUMBERDATA, kRealNumberDataImpl}});
    command(kTBSetTableScriptLabelCmdBoss, kTBSetTableScriptLabelCmdImpl, {{IID_ISTRINGLISTDATA, kStringListDataImpl}});
    command(kTBSetTablePopulationDataCmdBoss, kTBSetTablePopulationDataCmdImpl,
            {{IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl}});
    command(kTBSetFormattingRulesDocDataCmdBoss, kTBSetFormattingRulesDocDataCmdImpl,
            {{IID_ITBFORMATTINGRULESDOCDATA, kTBFormattingRulesDocDataImpl}});
    command(kTBSetTagsViewingPrefsCmdBoss, kTBSetTagsViewingPrefsCmdImpl,
            {{IID_ITBDISPLAYTAGSDATA, kTBDisplayTagsDataImpl}});
    command(kTBMergedDocumentDataCmdBoss, kTBMergedDocumentDataCmdBossImpl,
            {{IID_ITBMERGEDDOCUMENTDATA, kTBMergedDocumentDataImpl}});

    // Two of these keys have no 0x53500 prefix, so a search for that prefix misses them.
    AddTBStrings(
        r, {
               {"0x53500kTBCommandNotAvailableKey", "This operation is not available in this version of Tabrova Zodi."},
               {"kTBSetTableScriptLabelCmd", "Set Table Label"},
               {"kTBInsertTableCmd", "Insert Table"},
           });
}

}  // namespace

TB_RESOURCE_PART(AddCommandsResources)
