#pragma once
// The columns of a data source view, in panel order, each a counted ITBDSVFieldView of
// which the list holds one reference. On the view (persistent) and on the
// dirty-field-view-list command, which carries the new columns.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVFieldView;
class PMString;

class ITBDSVFieldViewList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVFIELDVIEWLIST;

    // Takes a reference and adds the column at the end.
    virtual void Append(ITBDSVFieldView* view) = 0;
    // Makes this list an independent copy of `other`: new columns, same settings. Nil or
    // the list itself changes nothing.
    virtual void Clone(const ITBDSVFieldViewList* other) = 0;
    virtual int32 Length() const = 0;
    // Borrowed; nil outside the list.
    virtual ITBDSVFieldView* GetByIndex(int32 index) const = 0;
    // The first column of that name without regard to case; borrowed; nil when none.
    virtual ITBDSVFieldView* GetByName(const PMString& name) const = 0;
    // The number of leading visible columns that stay fixed in the panel.
    virtual int32 GetHeaderCount() const = 0;
    virtual void SetHeaderCount(int32 count) = 0;
    // Releases every column.
    virtual void EmptyList() = 0;
};
