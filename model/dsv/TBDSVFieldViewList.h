/*
 * Declares the ordered list of a view's columns and its header count. Positions come in two kinds
 * that must not be mixed: GetByIndex, RemoveAt, Length and the iterators count every column, while
 * GetNthVisible, CountVisible and GetVisibleIndex count only those that show.
 */
#pragma once
// ITBDSVFieldViewList on the view boss (persistent) and on the dirty-field-view-list
// command. The stream keeps each column's name, width and visible flag and the header
// count; the run-time force-invisible flag is not stored.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "TBRefCountedList.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVFieldViewList : public CPMUnknown<ITBDSVFieldViewList> {
public:
    explicit TBDSVFieldViewList(IPMUnknown* boss);

    void Append(ITBDSVFieldView* view) override;
    // Does nothing unless both columns are in this list and differ.
    void Move(ITBDSVFieldView* view, ITBDSVFieldView* target) override;
    void Clone(const ITBDSVFieldViewList* other) override;
    bool16 Compare(const ITBDSVFieldViewList* other) const override;
    ITBDSVFieldView* GetByIndex(int32 index) const override;
    void RemoveAt(int32 index) override;
    // The column stays the list's; a caller that keeps it past a removal needs its own reference.
    ITBDSVFieldView* GetByName(const PMString& name) const override;
    ITBDSVFieldView* GetNthVisible(int32 n) const override;
    int32 CountVisible() const override;
    int32 GetVisibleIndex(const ITBDSVFieldView* view) const override;
    int32 Length() const override { return fColumns.Length(); }
    void EmptyList() override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    int32 GetHeaderCount() const override { return fHeaderCount; }
    void SetHeaderCount(int32 count) override;
    int32 TotalWidth() const override;
    // `indexes` is both input and result, here and in the reverse mapping.
    void MapLogicalToPhysicalIndexes(K2Vector<int32>& indexes, ITBFieldDefinitionList* definitions) const override;
    void MapPhysicalToLogicalIndexes(K2Vector<int32>& indexes, ITBFieldDefinitionList* definitions) const override;
    void GetVisible(K2Vector<ITBDSVFieldView*>& views) const override;
    void Sort() override;
    void SortByAppearance(ITBFieldDefinitionList* definitions) override;
    // The iterators run over the list's own storage, so do not add, remove or sort columns while
    // walking it.
    ITBDSVFieldView* const* begin() const override { return fColumns.begin(); }
    ITBDSVFieldView* const* end() const override { return fColumns.end(); }

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    int32 IndexOf(const ITBDSVFieldView* view) const;

    TBRefCountedList<ITBDSVFieldView> fColumns;
    // Kept apart from the columns: Append, RemoveAt and EmptyList leave it alone, while Clone
    // copies it.
    int32 fHeaderCount = 0;
};
