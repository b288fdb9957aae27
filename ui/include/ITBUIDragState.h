#pragma once
// What the table control drags right now, for everyone who reacts to a drag of it (the
// layout drop observer, the drop targets, the formatting rules' views): the drag-source
// code, whether table rows are being dragged, and the field a column header drag carries.
// One on the session, main thread only.
//
// The state is written only through the scopes below, which put back what was there when
// they end, however they end (an exception included): a drag that fails can never leave a
// code or a field behind for the next drop to misread.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

class ITBFieldDefinition;
class ITBProjectProductField;

// The field of a column header drag while it lasts.
struct TBUIDraggedField {
    // Borrowed: the project's definition outlives the drag.
    ITBFieldDefinition* fDefinition = nullptr;
    // Whatever a reader attaches to the drag while it lasts; released when the drag ends.
    IPMUnknown* fAttached = nullptr;
    // Borrowed: the record panel's field or record that is dragged, nil for a column's field.
    const ITBProjectProductField* fReference = nullptr;
};

class ITBUIDragState : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDRAGSTATE;

    // What a table drag carries, as the drop on a page reads it.
    enum eDragSource : int32 {
        kNoDragSource = 0,
        kDragRows = 1,        // rows of a panel table, promised as products
        kDragPageItems = 2,   // one row's stored page items, selected cells, a cell's image
        kDragRecordPanelField = 3,  // a field or a whole record of the record panel
        kDragColumnField = 4  // a column header's field
    };

    virtual int32 GetCurrentDragSource() const = 0;
    virtual int32 IsTableRowDragInProgress() const = 0;
    // Nil unless a column header drag is under way.
    virtual TBUIDraggedField* GetCurrentDraggedField() const = 0;

private:
    friend class TBUIDragSourceScope;
    friend class TBUIRowDragScope;
    friend class TBUIDraggedFieldScope;

    virtual void SetCurrentDragSource(int32 code) = 0;
    virtual void SetTableRowDragInProgress(int32 flag) = 0;
    virtual void SetCurrentDraggedField(TBUIDraggedField* field) = 0;
};

namespace TBUIDragStateAccess {
inline InterfacePtr<ITBUIDragState> Query()
{
    return InterfacePtr<ITBUIDragState>(GetExecutionContextSession(), IID_ITBUIDRAGSTATE);
}
}  // namespace TBUIDragStateAccess

// The drag-source code for as long as the scope lives.
class TBUIDragSourceScope {
public:
    explicit TBUIDragSourceScope(int32 code) : fState(TBUIDragStateAccess::Query())
    {
        if (!fState) return;
        fBefore = fState->GetCurrentDragSource();
        fState->SetCurrentDragSource(code);
    }
    ~TBUIDragSourceScope()
    {
        if (fState) fState->SetCurrentDragSource(fBefore);
    }
    TBUIDragSourceScope(const TBUIDragSourceScope&) = delete;
    TBUIDragSourceScope& operator=(const TBUIDragSourceScope&) = delete;

private:
    InterfacePtr<ITBUIDragState> fState;
    int32 fBefore = ITBUIDragState::kNoDragSource;
};

// The row-drag flag raised for as long as the scope lives.
class TBUIRowDragScope {
public:
    TBUIRowDragScope() : fState(TBUIDragStateAccess::Query())
    {
        if (!fState) return;
        fBefore = fState->IsTableRowDragInProgress();
        fState->SetTableRowDragInProgress(1);
    }
    ~TBUIRowDragScope()
    {
        if (fState) fState->SetTableRowDragInProgress(fBefore);
    }
    TBUIRowDragScope(const TBUIRowDragScope&) = delete;
    TBUIRowDragScope& operator=(const TBUIRowDragScope&) = delete;

private:
    InterfacePtr<ITBUIDragState> fState;
    int32 fBefore = 0;
};

// Publishes the dragged field for as long as the scope lives; its end releases what was
// attached to the field meanwhile.
class TBUIDraggedFieldScope {
public:
    explicit TBUIDraggedFieldScope(ITBFieldDefinition* definition) : fState(TBUIDragStateAccess::Query())
    {
        fField.fDefinition = definition;
        if (!fState) return;
        fBefore = fState->GetCurrentDraggedField();
        fState->SetCurrentDraggedField(&fField);
    }
    ~TBUIDraggedFieldScope()
    {
        if (fField.fAttached) fField.fAttached->Release();
        if (fState) fState->SetCurrentDraggedField(fBefore);
    }
    TBUIDraggedFieldScope(const TBUIDraggedFieldScope&) = delete;
    TBUIDraggedFieldScope& operator=(const TBUIDraggedFieldScope&) = delete;

    TBUIDraggedField& GetField() { return fField; }

private:
    InterfacePtr<ITBUIDragState> fState;
    TBUIDraggedField fField;
    TBUIDraggedField* fBefore = nullptr;
};
