#pragma once
// The columns of a data source view, in panel order, each a counted ITBDSVFieldView of
// which the list holds one reference. On the view (persistent) and on the
// dirty-field-view-list command, which carries the new columns.
//
// Logical index: a field's position in the project's field definition list. Physical
// index: a column's position among the visible columns, the panel table's column index.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVFieldView;
class ITBFieldDefinitionList;
class ITBXMLClassMapper;
class PMString;

class ITBDSVFieldViewList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVFIELDVIEWLIST;

    // Takes a reference and adds the column at the end.
    virtual void Append(ITBDSVFieldView* view) = 0;
    // Puts `view` directly after `target`; nothing when either is not in the list.
    virtual void Move(ITBDSVFieldView* view, ITBDSVFieldView* target) = 0;
    // Makes this list an independent copy of `other`: new columns, same settings. Nil or
    // the list itself changes nothing.
    virtual void Clone(const ITBDSVFieldViewList* other) = 0;
    // False when a column of this list and the column of the same name (any case) in
    // `other` differ in effective visibility; nothing else is compared.
    virtual bool16 Compare(const ITBDSVFieldViewList* other) const = 0;
    // Borrowed; nil outside the list.
    virtual ITBDSVFieldView* GetByIndex(int32 index) const = 0;
    // Releases the column at `index`; nothing outside the list.
    virtual void RemoveAt(int32 index) = 0;
    // The first column of that name without regard to case; borrowed; nil when none.
    virtual ITBDSVFieldView* GetByName(const PMString& name) const = 0;
    // The n-th visible column (from 0); borrowed; nil when there are fewer.
    virtual ITBDSVFieldView* GetNthVisible(int32 n) const = 0;
    virtual int32 CountVisible() const = 0;
    // The physical index of that very column; -1 when it is absent or hidden.
    virtual int32 GetVisibleIndex(const ITBDSVFieldView* view) const = 0;
    virtual int32 Length() const = 0;
    // Releases every column; the header count stays.
    virtual void EmptyList() = 0;
    // The element's "fieldview" children and its "headercount" attribute.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // The number of leading visible columns that stay fixed in the panel.
    virtual int32 GetHeaderCount() const = 0;
    virtual void SetHeaderCount(int32 count) = 0;
    // The summed widths of the visible columns.
    virtual int32 TotalWidth() const = 0;
    // Each logical index becomes its column's physical index (-1 for a hidden column); the
    // vector ends at the first index without a definition or a column.
    virtual void MapLogicalToPhysicalIndexes(K2Vector<int32>& indexes, ITBFieldDefinitionList* definitions) const = 0;
    // Each physical index becomes its field's logical index (-1 for a field the project
    // lacks); the vector ends at the first index without a visible column.
    virtual void MapPhysicalToLogicalIndexes(K2Vector<int32>& indexes, ITBFieldDefinitionList* definitions) const = 0;
    // Appends the visible columns, borrowed, in list order.
    virtual void GetVisible(K2Vector<ITBDSVFieldView*>& views) const = 0;
    // Orders the columns by name, without regard to case.
    virtual void Sort() = 0;
    // Orders the columns by their fields' draw commands (none first), then by name.
    virtual void SortByAppearance(ITBFieldDefinitionList* definitions) = 0;
    virtual ITBDSVFieldView* const* begin() const = 0;
    virtual ITBDSVFieldView* const* end() const = 0;
};
