#pragma once
// A dialog's row of one field of a data source view, drawn as a header-like cell with the
// field's name; the fields the view is grouped by are marked.

#include "TBTwistableTableRow.h"
#include "base/PMString.h"
#include "base/UID.h"

class TBUIColumnHeaderRow : public TBTwistableTableRow {
public:
    TBUIColumnHeaderRow(int32 columnIndex, const PMString& name, const UIDRef& view)
        : fColumnIndex(columnIndex), fName(name), fDSVRef(view)
    {
        fName.SetTranslatable(kFalse);
    }

    int32 GetColumnIndex() const { return fColumnIndex; }
    const PMString& GetName() const { return fName; }
    const UIDRef& GetDSVRef() const { return fDSVRef; }

private:
    int32 fColumnIndex;
    PMString fName;
    UIDRef fDSVRef;
};
