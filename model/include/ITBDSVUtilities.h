#pragma once
// The views service on the utility boss: what concerns every data source view at once, or
// a view yet to be made: rebuilding them all, unique view names, the views of a project,
// the panel holding a selection and its records or wrapper, Show Me panels, comparing one
// field of a record with a filter parameter, and sort and group criteria strings.
//
// Criteria strings: field names separated by single colons, a doubled colon standing
// for a colon inside a name, each name optionally prefixed by '>' (ascending) or '<'
// (descending).

#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBProductGroupWrapperFactory.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBTableController;
class UIDList;
class UIDRef;

class ITBDSVUtilities : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVUTILITIES;

    // Every view answers a change of the front document.
    virtual void RebuildDSVsAfterDocFocusChange() = 0;
    // Every view updates for every reason; with `notify` the panels are told (0x5353c on
    // the workspace's panel-update protocol).
    virtual void RebuildAllDSVs(bool16 notify) = 0;
    // Some view has exactly this name.
    virtual bool16 DoesNamedDSVExist(const PMString& name) = 0;
    // The views of the workspace's view list whose project is the object `project` refers
    // to, in list order, as a list on the project's database.
    virtual void GetProjectDSVs(const UIDRef& project, UIDList& views) const = 0;
    // `name` when no view of the workspace has it, else the first of "name(1)", "name(2)",
    // ... that none has.
    virtual PMString GetUniqueDSVName(const PMString& name) const = 0;
    // The records selected in the first panel that has any (a selected group gives all its
    // records, sub-groups included), with its project and view.
    virtual bool16 GetSelectedProducts(TBRefCountedList<ITBRecord>& records, UIDRef& project, UIDRef& view) = 0;
    // The first panel's non-empty selection wrapper (one reference), with its project and
    // view; without one, the front document's versions when they are ready (view unchanged).
    virtual ITBProductGroupWrapper* QueryProductGroupWrapper(UIDRef& project, UIDRef& view,
                                                            ITBProductGroupWrapperFactory::eQueryWrapperFlags flags) = 0;
    // The first panel's wrapper of all its rows, empty or not (one reference).
    virtual ITBProductGroupWrapper* QueryProductGroupWrapperAll(UIDRef& project, UIDRef& view) = 0;
    // A new panel of the project showing only the records of these statuses, named for them.
    virtual void ShowMe(ITBProject* project, const int16& synchroniseStatus, const int16& placedStatus,
                        const int16& fieldStatus) = 0;
    // Queues the drop of library items with the wrapper's records for idle time.
    virtual void PopulateUsingIdler(const UIDList& items, ITBProductGroupWrapper* wrapper, const UIDRef& target) = 0;
    // The table of the first panel with a selection (one reference), or nil.
    virtual ITBTableController* QueryTableControllerWithSelection() const = 0;
    // The first panel with selected rows and its project; else the front document's
    // versions' project when they are ready and have content (view unchanged).
    virtual bool16 GetSelectedProjectAndDSV(UIDRef& project, UIDRef& view) const = 0;
    // Whether the field holds under the operand against the other field's formatted content.
    virtual bool16 FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field, ITBDSVFilter::eOperand operand,
                                ITBField* other) const = 0;
    // Numbers and dates compare as numbers within 1e-8, tabular fields by their size, and
    // text without regard to case (a regular expression with it). Without a project and a
    // record a tabular field compares as text.
    virtual bool16 FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field, ITBDSVFilter::eOperand operand,
                                const PMString& value) const = 0;
    // The criteria of a criteria string. With a wrapper each name must be one of its
    // fields (else TBError kTBFieldNotFoundErr naming it), and a field's language is taken.
    virtual K2Vector<ITBDSVGroupOptions::GroupCriteria> GetGroupCriteria(const PMString& text,
                                                                        ITBProductGroupWrapper* wrapper) const = 0;
    virtual K2Vector<ITBDSVSortOptions::SortCriteria> GetSortCriteria(const PMString& text,
                                                                     ITBProductGroupWrapper* wrapper) const = 0;
    // 1 for an empty name or a '>' prefix, -1 for a '<' prefix, 0 otherwise.
    virtual int16 GetSortOrderFromFieldName(const PMString& name) const = 0;
};
