#include "TBDSVFieldViewList.h"

#include "TBDSVFieldView.h"
#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVFieldViewList, kTBDSVFieldViewListImpl)

TBDSVFieldViewList::TBDSVFieldViewList(IPMUnknown* boss) : CPMUnknown<ITBDSVFieldViewList>(boss) {}

void TBDSVFieldViewList::Append(ITBDSVFieldView* view)
{
    if (!view) return;
    PreDirty();
    fColumns.Append(view);
}

void TBDSVFieldViewList::Clone(const ITBDSVFieldViewList* other)
{
    if (!other || other == this) return;
    PreDirty();
    // Built aside first: `other`'s columns stay untouched whatever this list holds.
    TBRefCountedList<ITBDSVFieldView> columns;
    for (int32 i = 0; i < other->Length(); ++i) {
        auto* column = new TBDSVFieldView();
        column->Clone(other->GetByIndex(i));
        columns.Append(column);
    }
    fColumns = columns;
    fHeaderCount = other->GetHeaderCount();
}

ITBDSVFieldView* TBDSVFieldViewList::GetByIndex(int32 index) const
{
    return index < 0 ? nullptr : fColumns.GetAt(static_cast<uint32>(index));
}

ITBDSVFieldView* TBDSVFieldViewList::GetByName(const PMString& name) const
{
    for (int32 i = 0; i < fColumns.Length(); ++i) {
        ITBDSVFieldView* column = fColumns.GetAt(static_cast<uint32>(i));
        if (column && column->GetName().IsEqual(name, false)) return column;
    }
    return nullptr;
}

void TBDSVFieldViewList::SetHeaderCount(int32 count)
{
    if (count == fHeaderCount) return;
    PreDirty();
    fHeaderCount = count;
}

void TBDSVFieldViewList::EmptyList()
{
    if (fColumns.Length() == 0) return;
    PreDirty();
    fColumns.EmptyList();
}

void TBDSVFieldViewList::ReadWrite(IPMStream* stream, ImplementationID)
{
    stream->XferInt32(fHeaderCount);
    int32 count = fColumns.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) {
        fColumns.EmptyList();
        // The count is not trusted: a damaged stream ends the loop when it runs dry.
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            PMString name;
            int32 width = 0;
            bool16 visible = kTrue;
            name.ReadWrite(stream);
            stream->XferInt32(width);
            stream->XferBool(visible);
            if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
            auto* column = new TBDSVFieldView();
            column->SetName(name);
            column->SetWidth(width);
            column->SetVisible(visible);
            fColumns.Append(column);
        }
        return;
    }
    for (int32 i = 0; i < count; ++i) {
        ITBDSVFieldView* column = fColumns.GetAt(static_cast<uint32>(i));
        PMString name = column->GetName();
        int32 width = column->GetWidth();
        bool16 visible = column->GetVisibleFlag();
        name.ReadWrite(stream);
        stream->XferInt32(width);
        stream->XferBool(visible);
    }
}
