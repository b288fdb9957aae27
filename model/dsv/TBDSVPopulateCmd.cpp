/*
 * Has the view initialise itself again, and leaves the error code alone whether or not the view is
 * found.
 */
#include "TBDSVPopulateCmd.h"

#include "ITBDSV.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVPopulateCmd, kTBDSVPopulateCmdImpl)

TBDSVPopulateCmd::TBDSVPopulateCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVPopulateCmd::Do()
{
    InterfacePtr<ITBDSV> view(TBDSVCommandUtils::QueryViewPart<ITBDSV>(this));
    if (view) view->Initialise(kTrue);
}
