// The parts of a data source view that its option and filter commands change, the named
// filter objects, and those commands with the data each carries.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

// Adds the option, filter and field-view interfaces to the data source view boss, then declares
// the named filter class and the commands. The boss itself is declared by
// AddDataSourceViewResources; this part only adds to it. View, filter object and commands are
// built from the same interface pairs, so a command carries its new options in the same form in
// which the view holds them.
void AddDSVCommandResources(PlugInResources& r)
{
    // Each pair is named once because it is used again below. The filter pair, for one, goes to
    // the view, to kTBDSVFilterBoss and to the apply, new and update commands, so changing it here
    // changes all five.
    const InterfaceImplPair sortOptions{IID_ITBDSVSORTOPTIONS, kTBDSVSortOptionsImpl};
    const InterfaceImplPair groupOptions{IID_ITBDSVGROUPOPTIONS, kTBDSVGroupOptionsImpl};
    const InterfaceImplPair advancedOptions{IID_ITBDSVADVANCEDFILTEROPTIONS, kTBDSVAdvancedFilterOptionsImpl};
    const InterfaceImplPair filter{IID_ITBDSVFILTER, kTBDSVFilterImpl};
    const InterfaceImplPair filterCreator{IID_ITBDSVFILTERCREATOR, kTBDSVFilterCreatorImpl};
    const InterfaceImplPair fieldViews{IID_ITBDSVFIELDVIEWLIST, kTBDSVFieldViewListImpl};
    // Carried only by the three commands that set options and by the apply command; the view does
    // not get it from this list.
    const InterfaceImplPair flag{IID_IBOOLDATA, kBoolDataImpl};

    // The pairs written out in place here, such as the filter list, are used by no command below.
    r.fAddIns.push_back({kTBDSVBoss,
                         {sortOptions,
                          groupOptions,
                          advancedOptions,
                          filter,
                          {IID_ITBDSVFILTERLIST, kTBDSVFilterListImpl},
                          filterCreator,
                          fieldViews,
                          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
                          {IID_ISUBJECT, kCSubjectImpl}}});
    r.fClasses.push_back({kTBDSVFilterBoss, kInvalidClass, {filter}});

    auto command = [&r](ClassID cls, ImplementationID impl, std::vector<InterfaceImplPair> data = {}) {
        // Puts the command interface ahead of the data: {sortOptions, flag} becomes command, sort
        // options, flag.
        data.insert(data.begin(), {IID_ICOMMAND, impl});
        r.fClasses.push_back({cls, kInvalidClass, std::move(data)});
    };
    command(kTBFinaliseSelectionCmdBoss, kTBFinaliseSelectionCmdImpl);
    command(kTBDSVSetSortOptionsCmdBoss, kTBDSVSetSortOptionsCmdImpl, {sortOptions, flag});
    command(kTBDSVSetGroupOptionsCmdBoss, kTBDSVSetGroupOptionsCmdImpl, {groupOptions, flag});
    command(kTBDSVSetAdvancedFilterOptionsCmdBoss, kTBDSVSetAdvancedFilterOptionsCmdImpl, {advancedOptions, flag});
    command(kTBDSVApplyFilterCmdBoss, kTBDSVApplyFilterCmdImpl, {filter, flag});
    // Unlike the apply, new and update commands, this one carries a string and no filter.
    command(kTBDSVDeleteFilterCmdBoss, kTBDSVDeleteFilterCmdImpl, {{IID_ISTRINGDATA, kStringDataImpl}});
    command(kTBDSVNewFilterCmdBoss, kTBDSVNewFilterCmdImpl, {filter});
    command(kTBDSVUpdateFilterCmdBoss, kTBDSVUpdateFilterCmdImpl, {filter});
    command(kTBSetDataFilterCreatorCmdBoss, kTBSetDataFilterCreatorCmdImpl, {filterCreator});
    command(kTBDSVDirtyFieldViewListCmdBoss, kTBDSVDirtyFieldViewListCmdImpl, {fieldViews});

    // The 100 is typed into the text, and nothing in this part enforces it; the text must be kept
    // in step with the limit the code applies.
    AddTBStrings(r, {{"0x53500kTBMaximumFiltersReachedKey", "A view cannot keep more than 100 filters."},
                     {"0x53500kTBSortAsFilePriorToGroupTextKey", "Data source order"},
                     {"0x53500kTBGroupGeometryFileNameText", "Group Geometry"},
                     {"0x53500kTBGroupGeometryCopyingText", "Copying the group's geometry"},
                     {"0x53500kTBSynchroniseFileSysTextKey", "Looking for group geometry files"}});
}

}  // namespace

TB_RESOURCE_PART(AddDSVCommandResources)
