#pragma once
// What the product-template and template-table benchmarks share: a made command processed,
// a cell's text, and a frame populated by a product template in one sequence.

#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ITableModel.h"

// The made command processed and released; kFailure when none was made.
inline ErrorCode Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    return command ? CmdUtils::ProcessCommand(command) : kFailure;
}

// The cell's text start (after its attribute character, if any) and length without its end.
inline bool CellText(ITableModel* table, const GridAddress& cell, int32& start, int32& length)
{
    if (!TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) return false;
    --length;
    return true;
}

// The frame populated from `top` by a product template (usage context 1); nil, or what failed.
inline const char* PopulateThroughProductTemplate(const UIDRef& frame, ITBProductGroupWrapper* top)
{
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    UIDList items(frame.GetDataBase());
    items.Append(frame.GetUID());
    style->Initialise(items, top, 1, 0xd, kFalse, 0);
    CmdUtils::SequenceContext sequence;
    return style->PopulateAndApplyPaginationRules(nullptr) == kSuccess ? nullptr : "not populated";
}
