#pragma once
// The row of one group of a grouped panel: the value it stands for, the field it groups
// by, and its records or sub-groups as children.

#include "TBTwistableTableRow.h"

#include "TBRefCountedList.h"
#include "base/PMReal.h"

class IDFile;
class ITBRecord;
class TBRecordRow;

class TBGroupRow : public TBTwistableTableRow {
public:
    static constexpr uint8 kCacheTag = 'g';
    // Cache flags.
    static constexpr int16 kCachedExpanded = 2;
    static constexpr int16 kCachedHasGeometry = 4;

    // What ChildInfo tells of the records below a group.
    enum eChildPlacedStatus : int32 { kSomeChildrenPlaced = 0, kAllChildrenPlaced = 1 };
    enum eChildErrorStatus : int32 { kSomeChildrenDiffer = 0, kNoChildrenDiffer = 1 };

    TBGroupRow() = default;
    TBGroupRow(const PMString& value, const PMString& fieldName, uint8 hasGeometry)
        : fValue(value), fFieldName(fieldName), fHasGeometry(hasGeometry)
    {
    }

    const PMString& GetGroupValue() const { return fValue; }
    const PMString& GetGroupFieldName() const { return fFieldName; }
    uint8 HasGeometry() const { return fHasGeometry; }
    void SetHasGeometry(uint8 hasGeometry) { fHasGeometry = hasGeometry; }

    // The group's key: its value, then "->" and its parent's key. Virtual, as the two below,
    // for the user-interface plug-in's drag source, which reads rows without linking them.
    virtual PMString DescribeAsString() const;
    // The values from the top-level group down to this one.
    void DescribeAsVector(K2Vector<PMString>& out) const;
    int16 HoldsProduct(const PMString& key) const;
    // Virtual for the user-interface plug-in's drops, which read rows without linking them.
    virtual void GetProductsInto(TBRefCountedList<ITBRecord>& out, int16 recursive) const;
    ITBRecord* GetFirstChildProduct() const;
    // The same with a reference for the caller.
    ITBRecord* QueryFirstChildProduct() const;
    void GetGroupsInto(K2Vector<TBGroupRow*>& out, int16 recursive) const;
    void GetChildItemRows(K2Vector<TBRecordRow*>& out, int16 recursive) const;
    int16 IsGroupOfGroups() const;
    int32 CountChildGroups(int16 recursive) const;
    static void RecursiveCounter(const TBGroupRow* group, int32& records);
    // Over every record row below `group`: one record more; one more placed when any of its
    // fields is placed; one more differing when any field differs from the document (a placed
    // field of a deleted record does); and one more in `updated`, `inserted` or `deleted` by its
    // synchronise status.
    static void RecursiveCounter(const TBGroupRow* group, int32& records, int32& deleted, int32& updated,
                                 int32& inserted, int32& placed, int32& differing);
    // The three counts of the records below, and when at least one is placed whether all are
    // (`placed` is left alone when none is); `error` is kNoChildrenDiffer when none differs.
    // Virtual so that the user-interface plug-in, which reads rows through their shared
    // classes without linking them, walks the records through the row itself.
    virtual void ChildInfo(eChildPlacedStatus& placed, eChildErrorStatus& error, int32& inserted, int32& updated,
                   int32& deleted) const;
    // Every record row below becomes selected exactly when its record is in the list.
    void SelectAnyInstanceofRecords(const TBRefCountedList<ITBRecord>& records);

    // A group wrapper holding what the children add; dropped when it ends up empty.
    void AddToWrapper(ITBTableController* table, ITBProject* project, ITBProductGroupWrapper* parent, int32 index,
                      int32& rowNumber) override;
    // A selected group without selected rows below counts whole; otherwise an open group
    // passes the question on to its children, and a closed one adds nothing.
    void AddToWrapperIfSelected(ITBTableController* table, ITBProject* project, ITBProductGroupWrapper* parent,
                                int32 flags, int32 index, int32& rowNumber, int16 force) override;

    // The group's geometry file: in the project's asset folder, one folder per group level
    // from the top level down, named by the level's value made safe for a folder name; a
    // value can never name a folder outside the asset folder. Answers 1 and sets `file`
    // when the folders exist (made first when `create` is 1), else 0.
    virtual int16 GetGeometryFile(ITBProject* project, IDFile& file, int16 create) const;
    // Sets the has-geometry flag from the file system: 0 when the file exists, else 2.
    int32 UpdateHasGeometryFlag(ITBProject* project);
    // Copies the group's geometry file onto the asset file of each record below that has
    // none (or onto every one with `overwrite` 1), sub-groups too with `recursive` 1, under a
    // cancellable progress bar. Stops at the first failure, told to the user in an error
    // alert; 1 when everything was copied or the user cancelled, else 0. Virtual for the
    // user-interface plug-in's drop of page items onto a group.
    virtual int16 CopyGeometryToChildren(ITBProject* project, int16 overwrite, int16 recursive);
    // What a group value becomes as one folder name below the asset folder.
    static PMString GeometryFolderName(const PMString& value);

    int32 CountSelectedChildren() const override;
    int16 AnyChildrenSelected() const override;

    // 'g', flags, value, field name, child count and the children's entries. Reading
    // drops record rows whose record is gone and refuses counts the bytes cannot hold.
    int32 CacheSize() const override;
    uint8* ToCache(uint8* at) const override;
    const uint8* FromCache(const uint8* at, const uint8* end, ITBProject* project) override;

    // What the table renderer drew for the group at its last full paint: a quick redraw (at
    // every click) shows these again instead of walking every record below. Only the
    // renderer writes and reads them; a new row has drawn nothing yet.
    struct StateColour {
        PMReal fRed = 0, fGreen = 0, fBlue = 0;
    };
    bool fStateCached = false;
    int32 fStateIconID = 0;
    StateColour fStateColor;
    bool fStateHalfOpacity = false;

private:
    // Reads the entry of a group `depth` levels down (the top level is 1). A cache nests
    // groups no deeper than a view groups them: deeper is damage, refused before the
    // reading recursion can exhaust the stack.
    const uint8* FromCache(const uint8* at, const uint8* end, ITBProject* project, int32 depth);

    // A group wrapper for this row with its field name, position and row number.
    ITBProductGroupWrapper* NewWrapper(int32 index, int32 rowNumber) const;

    PMString fValue;
    PMString fFieldName;
    uint8 fHasGeometry = 0;
};
