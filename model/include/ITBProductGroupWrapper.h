#pragma once
// One node of a product/group wrapper tree: the system's picture of a selection of records
// arranged in groups. The root is a top-level group node for one project, inner nodes are
// groups and leaves are records.
//
// References: operations named Query hand the caller one reference; Find and Get answer
// borrowed pointers; a new or cloned node starts at a count of 0. A group holds one
// reference on each child; a child's parent is a borrowed back pointer.
//
// The operations stand in the order every implementation keeps.

#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBRefCountedObject.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class IDFile;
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
    // Positions in a group's children; a record node's range is empty.
    using iterator = ITBProductGroupWrapper**;
    using const_iterator = ITBProductGroupWrapper* const*;

    // Equal kinds, field counts, child counts, names and group names, field names (and the
    // projects behind them, by name) index by index, and the very same children in order.
    virtual bool16 operator==(const ITBProductGroupWrapper& other) const = 0;

    // Fields by position and name: a record node answers from its record (the index taken
    // as 16 bits) and project, a group forwards to its first record leaf and answers 0 or
    // nil without one. GetRecordForField answers the record that really holds the field.
    virtual ITBRecord* GetRecordForFieldByIndex(uint32 index) const = 0;
    virtual ITBRecord* GetRecordForField(const PMString& name) const = 0;
    // A group's n-th record child (counting records only), or its first child group's
    // answer when the first child is a group; nil for a record node.
    virtual ITBProductGroupWrapper* GetNthRecordWrapper(int32 n) = 0;
    // Borrowed; nil out of range.
    virtual ITBProductGroupWrapper* GetByIndex(uint32 index) const = 0;
    // Releases and removes child `index`; false out of range.
    virtual bool16 RemoveByIndex(int32 index) = 0;
    // The first record leaf in document order (a record node answers itself), or nil.
    virtual ITBProductGroupWrapper* GetFirstRecordWrapper() = 0;
    // Takes the child at `position` out of the list without releasing it (the caller owns
    // that reference now); answers the position after it. Nil for a record node.
    virtual iterator erase(iterator position) = 0;
    virtual iterator begin() = 0;
    virtual iterator end() = 0;
    virtual const_iterator begin() const = 0;
    virtual const_iterator end() const = 0;
    // Children of a group; a record node has none.
    virtual int32 Length() const = 0;
    // 1 for group nodes (the top-level node included), 0 for record nodes.
    virtual int32 GetType() const = 0;
    // The wrapper flag given at construction: whether the node may carry a geometry file.
    virtual bool16 HasGeometry() const = 0;
    // The file that keeps the node's remembered geometry: a group's lies in a folder per
    // group level below `project`'s asset folder (made on the way with `create`), a
    // record's is the project's asset file of its record. False when there is none.
    virtual bool16 GetGeometryFile(ITBProject* project, IDFile& file, bool16 create) const = 0;
    // The name of the field a group groups by; empty for records.
    virtual PMString GetGroupName() const = 0;
    virtual void SetGroupName(const PMString& name) = 0;
    // A parent with more than one child.
    virtual bool16 HasSiblings() const = 0;
    // A group's value (its group field's formatted content in its first record), a record's
    // key; empty for the top-level node.
    virtual PMString GetName() const = 0;
    virtual void SetParent(ITBProductGroupWrapper* parent) = 0;
    // The tree's outline to the debug log, while logging is on.
    virtual void Log() const = 0;
    virtual void Trace(int32 indent) const = 0;
    // Appends with a reference and makes this node the child's parent; a record ignores it.
    virtual void Append(ITBProductGroupWrapper* child) = 0;
    // The nodes of the subtree: 1 plus the children's.
    virtual int32 TotalLength() const = 0;
    // The position among the parent's children, -1 without a parent.
    virtual int32 IndexPosition() const = 0;
    virtual bool16 IsFirstIndexPosition() const = 0;
    virtual bool16 IsLastIndexPosition() const = 0;

    virtual void SetSelected(bool16 selected) = 0;
    virtual bool16 GetSelected() const = 0;
    // The selected fields (columns) as indices into the records' field lists. A node
    // without a list of its own uses its parent's; an empty list of its own selects none;
    // -1 when no node of the path has one.
    virtual int32 CountSelectedFields() const = 0;
    virtual void SetSelectedColumns(const K2Vector<int32>& columns) = 0;
    // -1 out of range.
    virtual int32 GetNthSelectedFieldIndex(int32 n) const = 0;
    // A record node's field at the n-th selected index (nil when that index is negative),
    // its record and its project; a group answers for its first record leaf.
    virtual ITBField* GetNthSelectedField(int32 n) const = 0;
    virtual ITBRecord* GetNthSelectedFieldRecord(int32 n) const = 0;
    virtual ITBProject* GetNthSelectedFieldProject(int32 n) const = 0;
    // The panel widths of the selected columns, in the order of the selected fields,
    // inherited like them. 0 for a column without a width.
    virtual void SetSelectedColumnWidths(const K2Vector<int32>& widths) = 0;
    virtual int32 GetNthSelectedColumnWidth(int32 n) const = 0;
    // The dotted paths of the selected nodes below `prefix`, appended in pre-order.
    virtual void GetDataPaths(K2Vector<PMString>& paths, const PMString& prefix) const = 0;
    virtual void GetDataPaths(K2Vector<PMString>& paths) const = 0;
    virtual PMString GetUniqueIdentifier() const = 0;
    // Borrowed; nil when no child has that identifier.
    virtual ITBProductGroupWrapper* FindChildByUniqueIdentifier(const PMString& identifier) const = 0;
    virtual ITBProductGroupWrapper* GetParent() const = 0;
    virtual bool16 ContainsOtherGroups() const = 0;
    // The names from the top down to this node, joined by dots; the top-level node's empty
    // name adds nothing.
    virtual void GetPath(PMString& path) const = 0;
    // Matched without regard to case.
    virtual ITBField* GetFieldByName(const PMString& name) const = 0;
    // The same, the name matched as the record matches names ignoring white space.
    virtual ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const = 0;
    // The project, only when the record has the field.
    virtual ITBProject* GetProjectForField(const PMString& name) const = 0;
    // A child's position among the children (-1 when absent); a record answers 0 for itself.
    virtual int32 Location(const ITBProductGroupWrapper* node) const = 0;
    // A copy of the subtree at a count of 0: a record keeps its selection and own columns,
    // a group is unselected without own columns or project.
    virtual ITBProductGroupWrapper* Clone() const = 0;
    virtual int32 GetNumberOfFields() const = 0;
    virtual ITBField* GetFieldByIndex(uint32 index) const = 0;
    virtual ITBProject* GetProjectForFieldByIndex(uint32 index) const = 0;
    // The tree's project: a node without its own asks its parent. Setting takes a
    // reference on the new project and releases the old one.
    virtual void SetRootProject(ITBProject* project) = 0;
    virtual ITBProject* GetRootProject() const = 0;
    // "group" or "record".
    virtual PMString GetTypeName() const = 0;

    // The selected nodes, groups and records, of the subtree including this node, in
    // pre-order. The first, borrowed, or nil.
    virtual ITBProductGroupWrapper* FindFirstSelectedWrapper() = 0;
    // Appends them to `list` and answers it; with a null list, to a new list the caller
    // owns (deletes).
    virtual TBRefCountedList<ITBProductGroupWrapper>* GetListOfSelectedWrappers(
        TBRefCountedList<ITBProductGroupWrapper>* list) = 0;
    // The text and number of a special name of the node (first, last, index, next and
    // previous sibling fields and the others): 0 on success; 1 when the name cannot be
    // resolved, with the reason copied into `error` when it is given.
    virtual int32 GetSpecialFieldNameContent(const PMString& name, PMString& text, PMReal& number,
                                             PMString* error) const = 0;
    // The ITBFieldDefinition::eFieldType of the named field, or of the value a special
    // name yields; 1 (alpha) when nothing more is known of the name.
    virtual int32 GetFieldType(const PMString& name, bool16 flag) const = 0;
    // Reorder the direct children; nodes that compare equal keep their order.
    virtual void SortByFieldName(const PMString& field, bool16 ascending) = 0;
    virtual void Sort(const K2Vector<ITBDSVGroupOptions::GroupCriteria>& groupCriteria,
                      const K2Vector<ITBDSVSortOptions::SortCriteria>& sortCriteria) = 0;
    // The node's position among its siblings as the builder of the tree saw it (-1 until set).
    virtual void SetIndexInParent(int32 index) = 0;
    virtual int32 GetIndexInParent() const = 0;
    virtual bool16 IsValidFieldName(const PMString& name) const = 0;
    // The view the tree was built from (counted; nil until set, inherited from the parent).
    virtual ITBDSV* GetDSV() const = 0;
    virtual void SetDSV(ITBDSV* view) = 0;

    // The traits that identify this node: its enclosing groups' (outermost first, the
    // top-level node giving none) and its own. New; the caller deletes it.
    virtual TBRecordSet* GetRecordSet() const = 0;
    // The record sets of the subtree's selection (the whole node when nothing below is
    // selected), with the number of records and their latest time stamp. New; the caller
    // deletes it.
    virtual TBRecordSets* GetRecordSetsForSelection() = 0;
    // The field-match traits of the enclosing groups and this one, outermost first.
    virtual void GetRecordSets_AddParentGroups(TBRecordSet& set) const = 0;
    // This node's own trait and, unless it is selected, its children's, into one set.
    virtual void GetRecordSets_AddThisAndChildren(TBRecordSet& set) const = 0;
    // One set per selected node, not looking below a selected group. Answers 0.
    virtual int32 GetRecordSetsHasSelection(TBRecordSets& sets) const = 0;
    // The latest time stamp of the records behind the subtree's fields; 0 for none.
    virtual uint64 GetLatestModificationTime() const = 0;
    // The first node of the subtree, pre-order, whose own record set equals `set`, with one
    // reference for the caller; nil when none.
    virtual ITBProductGroupWrapper* QueryWrapperForRecordSet(const TBRecordSet& set) = 0;
    // Nil in every node kind of this build.
    virtual ITBField* GetRelationalFieldByName_LookingUp(const PMString& name) const = 0;
    virtual ITBField* GetRelationalFieldByName_LookingDown(const PMString& name) const = 0;
    // Set by the builder when a whole group was selected.
    virtual void SetAllChildrenWereSelected(bool16 selected) = 0;
    virtual bool16 GetAllChildrenWereSelected() const = 0;

    // Writes this node and its subtree under `node`: a group as "group" (with a "name"
    // attribute, except the top-level group), a relational group as an element named after
    // its group name, a record as "record" with one element per field holding its formatted
    // content, or the parsed document when that content begins with "<?xml". A field
    // document that does not parse throws TBError 1 with the parser's message.
    virtual void WalkWrapper(ITBXMLNode* node) = 0;
    // The identifier of the view row the node stands for (-1 until set).
    virtual void SetDSVRowID(int32 row) = 0;
    virtual int32 GetDSVRowID() const = 0;
    // Appends the reference counts of the subtree in pre-order (diagnostics).
    virtual void BuildRefCountVector(K2Vector<int32>& counts) const = 0;
    // Before the node lives on without its tree: takes over the topmost ancestor's column
    // and width lists and project where it has none itself, and forgets its parent. The
    // caller takes it out of the parent's children.
    virtual void Detach() = 0;
};
