#pragma once
// The row, column and cell options of tables, kept in the document as text attributes on
// one zero-width no-break space (U+FEFF) per cell; on the utility boss. So far it answers
// what text operations must know to leave those attribute characters in place, and keeps
// what a row is populated with.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/RangeData.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class ITextModel;

class ITBTableAttributeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEATTRIBUTEUTILS;

    // True when the character at `index` carries one of the table option attributes.
    virtual bool16 CharacterHasTableAttribute(ITextModel* story, int32 index) = 0;
    // The stretches of `range` between attribute characters (U+FEFF carrying a table
    // attribute), in ascending order: a stretch before each such character (empty when two
    // are adjacent or the range starts with one), then the stretch after the last one when
    // it is not empty. The attribute characters belong to no stretch. `ranges` is cleared first.
    virtual void GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges) = 0;

    // What a table row is populated with (1 a record, 2 a group, 3 a related record; 0 when
    // never set), kept with the table by row number: rows inserted later do not carry it.
    enum ePopulateWith : int32 { kPopulateUnset = 0, kPopulateWithRecord = 1, kPopulateWithGroup = 2, kPopulateWithRelatedRecord = 3 };
    virtual int32 GetPopulateWith(ITableModel* table, int32 row) = 0;
    // As one undoable step; kFailure for a row outside the table.
    virtual ErrorCode SetPopulateWith(ITableModel* table, int32 row, int32 populateWith) = 0;
};
