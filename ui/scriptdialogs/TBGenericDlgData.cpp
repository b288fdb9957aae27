/*
 * Manages the lists of the dialog description that own their entries. Pending updates and custom
 * rows are taken from another description as copies, so each side can delete its own. A null
 * source leaves the description unchanged.
 */
#include "TBGenericDlgData.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBGenericDlgData, kTBGenericDlgDataImpl)

namespace {

// Deletes the controls too, so pointers obtained earlier from the list are invalid afterwards.
// Null entries do no harm.
void GenericDlgDeleteAll(ITBGenericDlgData::Controls& list)
{
    for (ITBGenericDlgData::TBUIControl* control : list) delete control;
    list.clear();
}

void GenericDlgAppendUpdates(const IGenericDlgData& source, ITBGenericDlgData::Controls& list)
{
    // Null entries and failed copies are skipped, so the list may grow by fewer entries than the
    // source has.
    for (const ITBGenericDlgData::TBUIControl* update : source.fPendingChanges)
        if (update)
            if (ITBGenericDlgData::TBUIControl* copy = ITBGenericDlgData::CopyUpdate(*update)) list.push_back(copy);
}

}  // namespace

TBGenericDlgData::TBGenericDlgData(IPMUnknown* boss) : CPMUnknown<ITBGenericDlgData>(boss)
{
    fData.Reset();
}

TBGenericDlgData::~TBGenericDlgData()
{
    fData.Reset();
}

void TBGenericDlgData::ClearUpdates()
{
    GenericDlgDeleteAll(fData.fPendingChanges);
}

void TBGenericDlgData::ClearCustomDraws()
{
    GenericDlgDeleteAll(fData.fCustomRows);
}

TBUIWidgetClass* TBGenericDlgData::GetWidget(int32 index) const
{
    return index >= 0 && index < GetWidgetCount() ? fData.fWidgets[index] : nullptr;
}

void TBGenericDlgData::SetUpdates(const IGenericDlgData* source)
{
    if (!source) return;
    // Cleared only once a source is known: a source without updates empties the list, a null
    // source keeps it.
    ClearUpdates();
    GenericDlgAppendUpdates(*source, fData.fPendingChanges);
}

void TBGenericDlgData::AppendUpdates(const IGenericDlgData* source)
{
    if (source) GenericDlgAppendUpdates(*source, fData.fPendingChanges);
}

void TBGenericDlgData::AppendCustomDraws(const IGenericDlgData* source)
{
    if (!source) return;
    for (const TBUIControl* row : source->fCustomRows)
        if (row)
            if (TBUIControl* copy = CopyRow(*row)) fData.fCustomRows.push_back(copy);
}

void TBGenericDlgData::CopyFrom(const IGenericDlgData* source)
{
    if (source) fData.CopyFrom(*source);
}
