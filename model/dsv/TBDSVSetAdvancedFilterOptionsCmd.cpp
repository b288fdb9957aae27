/*
 * Copies the status filters carried on the command boss over those of the view it targets, then
 * filters the rows again if the command's flag is set. The outcome goes out through the global
 * error code: a missing part gives kFailure, a finished run kSuccess.
 */
#include "TBDSVSetAdvancedFilterOptionsCmd.h"

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVUtils.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVSetAdvancedFilterOptionsCmd, kTBDSVSetAdvancedFilterOptionsCmdImpl)

TBDSVSetAdvancedFilterOptionsCmd::TBDSVSetAdvancedFilterOptionsCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVSetAdvancedFilterOptionsCmd::Do()
{
    InterfacePtr<ITBDSVAdvancedFilterOptions> current(
        TBDSVCommandUtils::QueryViewPart<ITBDSVAdvancedFilterOptions>(this));
    InterfacePtr<ITBDSVAdvancedFilterOptions> wanted(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    InterfacePtr<IBoolData> apply(this, IID_IBOOLDATA);
    if (!current || !wanted || !apply) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    current->Clone(wanted);
    InterfacePtr<ITBDSVUtils> utils(current, IID_ITBDSVUTILS);
    if (!utils) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // Runs after the Clone, so the view already holds the new filters when its rows are rebuilt.
    // With the flag off the filters are stored and this command leaves the rows alone.
    if (apply->Get()) TBDSVCommandUtils::RebuildRows(utils, TBDSVCommandUtils::Change::kStatusFilters);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Observers hear the same change as for an applied filter: for them both narrow the rows.
void TBDSVSetAdvancedFilterOptionsCmd::DoNotify()
{
    TBDSVCommandUtils::NotifyView(this, kTBDSVFilterAppliedMessage, IID_ITBDSVFILTER);
}
