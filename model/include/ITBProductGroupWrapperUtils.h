#pragma once
// The stateless service over product/group wrapper trees, on the utility boss: pruned
// copies, searches by level, field, name and position, the records of a tree and the
// distinct values of a field; and the maker of the flat node whose field look-ups a caller
// answers.

#include "TBID.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class ITBDSVFilter;
class ITBProductGroupWrapper;
class ITBRecordList;
class ITBWrapperFieldSource;

class ITBProductGroupWrapperUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPRODUCTGROUPWRAPPERUTILS;

    // A copy of `tree` keeping only the records that have every field the table's cells
    // name (none of them a placeholder) and pass `filter`, with the groups left holding
    // any; one reference for the caller, nil when nothing is left. `tree` is not changed.
    virtual ITBProductGroupWrapper* QueryWrapperContainingOnlyUsedFields(ITableModel* table,
                                                                         ITBProductGroupWrapper* tree,
                                                                         ITBDSVFilter* filter) = 0;
    // The same for the fields named (no names: every record that passes the filter).
    virtual ITBProductGroupWrapper* QueryWrapperContainingOnlySpecifiedFields(const K2Vector<PMString>& fieldNames,
                                                                              ITBProductGroupWrapper* tree,
                                                                              ITBDSVFilter* filter) = 0;
    // The number of ancestors: 0 for the top-level node.
    virtual int32 GetLevel(ITBProductGroupWrapper* node) const = 0;
    // The record level that really holds the named field: the wrapper itself when it is a
    // record whose record has the field (not a placeholder), else the first such level below
    // it depth first; null when none does. No reference is added.
    virtual ITBProductGroupWrapper* FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                                    const PMString& fieldName) const = 0;
    // A record node with that field, not a placeholder.
    virtual bool16 WrapperContainsRealField(ITBProductGroupWrapper* node, const PMString& fieldName) const = 0;
    // Drops from `node`'s columns (given it as its own lists, widths kept with their
    // columns) every column that is a placeholder field somewhere in the subtree.
    virtual void RemoveSelectedColumnsContainingPlaceholderFields(ITBProductGroupWrapper* node) const = 0;
    // A copy of `tree` keeping the records that pass `filter` and the groups holding any;
    // one reference for the caller, nil when nothing is left. `tree` is not changed.
    virtual ITBProductGroupWrapper* QueryFilteredWrapper(ITBProductGroupWrapper* tree, ITBDSVFilter* filter) const = 0;
    // The node at a position below `node`: 1-based child positions joined by ":" ("2:3"),
    // empty for `node` itself. One reference for the caller; nil when there is none there,
    // with `error` set when a position is no number.
    virtual ITBProductGroupWrapper* QueryWrapperForPositionIndex(const PMString& position, ITBProductGroupWrapper* node,
                                                                 bool16& error) const = 0;
    // The subtree's records in tree order appended to `list`, answered; with a null list to
    // a new one the caller owns (one reference). Nil when no list can be made.
    virtual ITBRecordList* QueryRecordList(const ITBProductGroupWrapper* node, ITBRecordList* list) const = 0;
    // FindGroupByName with one reference for the caller.
    virtual ITBProductGroupWrapper* QueryGroupByName(ITBProductGroupWrapper* node, const PMString& name) const = 0;
    // The first node of the subtree, pre-order, whose GetName() is `name`; borrowed, or nil.
    virtual ITBProductGroupWrapper* FindGroupByName(ITBProductGroupWrapper* node, const PMString& name) const = 0;
    // Appends the distinct formatted contents of `fieldName` among the direct children of
    // `node`, in the order first met; entries already in `values` count as met.
    virtual void GetUniqueValues(ITBProductGroupWrapper* node, const PMString& fieldName,
                                 K2Vector<PMString>& values) const = 0;

    // A new flat, childless record node whose field look-ups `source` answers, with a
    // reference count of 0 like the class factory's nodes. The node takes the source over
    // and deletes it with itself (also when it cannot be made); nil for a nil source.
    virtual ITBProductGroupWrapper* NewFieldSourceWrapper(ITBWrapperFieldSource* source) const = 0;
};
