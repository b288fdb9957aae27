#pragma once
// One node of a product/group wrapper tree: the system's picture of a selection of records
// arranged in groups. The root is a top-level group node for one project, inner nodes are
// groups and leaves are records. A group holds one reference on each child; a child's
// parent is a borrowed back pointer.
//
// Only what the subsystems built so far call is declared; the pagination subsystem gives
// the tree the rest of its operations.

#include "ITBRefCountedObject.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class ITBDSV;
class ITBField;
class ITBProject;
class ITBRecord;
class ITBXMLNode;
class TBRecordSet;
class TBRecordSets;
template <class T>
class TBRefCountedList;

class ITBProductGroupWrapper : public ITBRefCountedObject {
public:
    // What GetType answers. The relational kinds are the nodes of a relational data source's
    // records and groups; no node of this build is one.
    enum eWrapperType : int32 {
        kRecordWrapper = 0,
        kGroupWrapper = 1,
        kRelationalGroupWrapper = 2,
        kRelationalRecordWrapper = 3,
    };

    // 1 for group nodes (the top-level node included), 0 for record nodes.
    virtual int32 GetType() const = 0;
    // "group" or "record".
    virtual PMString GetTypeName() const = 0;
    // The wrapper flag given at construction: whether the node may carry a geometry file.
    virtual bool16 HasGeometry() const = 0;

    // Children of a group, in order; a record node has none and ignores Append.
    virtual int32 Length() const = 0;
    // Borrowed; nil out of range.
    virtual ITBProductGroupWrapper* GetByIndex(uint32 index) const = 0;
    // Appends with a reference and makes this node the child's parent.
    virtual void Append(ITBProductGroupWrapper* child) = 0;
    // Releases and removes child `index`; false out of range.
    virtual bool16 RemoveByIndex(int32 index) = 0;
    virtual ITBProductGroupWrapper* GetParent() const = 0;
    virtual void SetParent(ITBProductGroupWrapper* parent) = 0;
    // The position among the parent's children, -1 without a parent.
    virtual int32 IndexPosition() const = 0;
    // The first record leaf in document order (a record node answers itself), or nil.
    virtual ITBProductGroupWrapper* GetFirstRecordWrapper() = 0;

    // The name of the field a group groups by; empty for records.
    virtual PMString GetGroupName() const = 0;
    virtual void SetGroupName(const PMString& name) = 0;
    // A record's key; a group's is empty until groups know their field contents.
    virtual PMString GetName() const = 0;

    // The tree's project: a node without its own asks its parent. Setting takes a
    // reference on the new project and releases the old one.
    virtual ITBProject* GetRootProject() const = 0;
    virtual void SetRootProject(ITBProject* project) = 0;

    // Fields by name, matched as the record matches them: a record node answers from its
    // record and project (the project only when the record has the field), a group
    // forwards to its first record leaf; nil without one.
    virtual ITBField* GetFieldByName(const PMString& name) const = 0;
    virtual ITBProject* GetProjectForField(const PMString& name) const = 0;
    virtual ITBRecord* GetRecordForField(const PMString& name) const = 0;
    // The same, the name matched as the record matches names ignoring white space.
    virtual ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const = 0;
    // The ITBFieldDefinition::eFieldType of the named field (of the first record leaf for a
    // group), or of a special name of the node; 1 (alpha) when nothing more is known of the
    // name. `flag` is passed on to the special names.
    virtual int32 GetFieldType(const PMString& name, int16 flag) const = 0;
    // The text and number of a special name of the node, or of a field reached through a
    // special prefix: 0 on success; 1 when the name cannot be resolved, with the reason
    // copied into `error` when it is given.
    virtual int32 GetSpecialFieldNameContent(const PMString& name, PMString& text, PMReal& number,
                                             PMString* error) const = 0;

    virtual void SetSelected(bool16 selected) = 0;
    virtual bool16 GetSelected() const = 0;

    // Where a node made from a panel row came from: its position among its siblings as the
    // rows gave it (-1 until set), the view of the panel (counted; nil until set) and the
    // row's running number in the walk over the panel (-1 until set).
    virtual void SetIndex(int32 index) = 0;
    virtual int32 GetIndex() const = 0;
    virtual void SetDSV(ITBDSV* view) = 0;
    virtual ITBDSV* GetDSV() const = 0;
    virtual void SetDSVRowID(int32 row) = 0;
    virtual int32 GetDSVRowID() const = 0;

    // Fields by position: a record node answers from its record (the record's field list,
    // the index taken as 16 bits) and its project; a group forwards to its first record
    // leaf and answers 0 or nil without one.
    virtual int32 GetNumberOfFields() const = 0;
    virtual ITBField* GetFieldByIndex(uint32 index) const = 0;
    virtual ITBProject* GetProjectForFieldByIndex(uint32 index) const = 0;
    virtual ITBRecord* GetRecordForFieldByIndex(uint32 index) const = 0;

    // The selected fields (columns) as indices into the records' field lists. A node
    // without a list of its own uses its parent's; an empty list of its own selects none.
    virtual void SetSelectedColumns(const K2Vector<int32>& columns) = 0;
    virtual int32 CountSelectedFields() const = 0;
    // -1 out of range.
    virtual int32 GetNthSelectedFieldIndex(int32 n) const = 0;
    // A record node's field at the n-th selected index (nil when that index is negative);
    // a group answers for its first record leaf.
    virtual ITBField* GetNthSelectedField(int32 n) const = 0;
    // The panel widths of the selected columns, in the order of the selected fields; a node
    // without a list of its own uses its parent's. 0 for a column without a width.
    virtual void SetSelectedColumnWidths(const K2Vector<int32>& widths) = 0;
    virtual int32 GetNthSelectedColumnWidth(int32 n) const = 0;

    // The selected record nodes of the tree below and including this node, depth first (a
    // node before its children). The first, borrowed, or nil.
    virtual ITBProductGroupWrapper* FindFirstSelectedWrapper() = 0;
    // Appends them to `list` and answers it; with a null list, to a new list the caller
    // owns (deletes).
    virtual TBRefCountedList<ITBProductGroupWrapper>* GetListOfSelectedWrappers(
        TBRefCountedList<ITBProductGroupWrapper>* list) = 0;

    // The number of records the subtree covers: its record wrappers, groups not counted.
    virtual int32 TotalLength() const = 0;
    // The latest time stamp of the records behind the subtree's fields; 0 for none.
    virtual uint64 GetLatestModificationTime() const = 0;
    // The traits that identify this node: its enclosing groups' (outermost first, the
    // top-level node giving none) and its own. New; the caller deletes it.
    virtual TBRecordSet* GetRecordSet() const = 0;
    // The record sets of the subtree's selection (the whole node when nothing below is
    // selected), with TotalLength and GetLatestModificationTime. New; the caller deletes it.
    virtual TBRecordSets* GetRecordSetsForSelection() = 0;

    // Writes this node and its subtree under `node`: a group as "group" (with a "name"
    // attribute, except the top-level group), a relational group as an element named after
    // its group name, a record as "record" with one element per field holding its formatted
    // content, or the parsed document when that content begins with "<?xml". A field
    // document that does not parse throws TBError 1 with the parser's message.
    virtual void WalkWrapper(ITBXMLNode* node) = 0;
};
