#pragma once
// The formatting-rule side of a page item: whether a rule is applied to it (a rule box), and
// the records it was populated from.

#include "TBID.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

class ITBDSV;
class ITBProject;
class ITBRecordList;
class ITBRecordSetsCmdData;
class ITBRecordSetsPersistData;
class ITBRuleData;
class TBRecordSet;
class TBRecordSets;
class TBRulePaginationData;
class UIDRef;

// Its operations in the order of the interface's table. It holds nothing of its own but the
// status word of the last ComputeStatus: the rule's name, revision, update key and lock are
// the rule persist data's; the records the record-sets persist data's; the view and its data
// source the item's black-box data; field name and size the item's pagination label.
class ITBRuleFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEFACADE;

    // The status word's bits: why a placed rule is out of date.
    enum StatusFlags : int32 {
        kRuleStatusRuleMissing = 0x0001,
        kRuleStatusRuleChanged = 0x0002,
        kRuleStatusDataChanged = 0x0004,
        kRuleStatusNoDataSource = 0x0008,
        kRuleStatusNoRecordSets = 0x0010,
        kRuleStatusNotARule = 0x0020,  // alone
        kRuleStatusLocked = 0x0040,
        kRuleStatusFieldRuleChanged = 0x0080,
        kRuleStatusKeyScriptFailed = 0x0100,  // with kRuleStatusKeyChanged
        kRuleStatusKeyChanged = 0x0200,
        kRuleStatusNotComputed = 0x8000,
    };

    // The four commands: 1 when the command cannot be made, else its result, the host's
    // global error code reset after a failure so that the caller decides how to report it.
    // Each resets the status word to kRuleStatusNotComputed.
    //
    // The record sets (and the pagination level, when given: else the item's stays).
    virtual ErrorCode ProcessSetRecordSetsDataCmd(const TBRecordSets& sets, const TBRecordSet* paginationLevel) = 0;
    // The view, packaged onto the item.
    virtual ErrorCode ProcessSetDSVDataCmd(ITBDSV* dsv) = 0;
    // The rule's name and its last-change stamp (as revision); lock and update key start anew.
    virtual ErrorCode ProcessSetRuleDataCmd(ITBRuleData* rule) = 0;
    // The item's rule name, records and packaged view go to `target`; `now` false schedules it.
    virtual ErrorCode _ProcessOrScheduleCopyRulePIData(const UIDRef& target, bool16 now) = 0;

    // The records of the item's pagination level (one reference), nil when any piece on the
    // way is missing; `project` receives the item's data source as soon as it is found.
    virtual ITBRecordList* QueryRecords(InterfacePtr<ITBProject>& project) = 0;
    // Computes, stores and answers the status word (`dsv` nil: a view made from what the item
    // packaged). An item whose rule name is empty answers 0.
    virtual int32 ComputeStatus(ITBDSV* dsv) = 0;
    // The stored level's records are there in the stored number, none modified since.
    virtual bool16 IsAssignedDataUpToDate() = 0;
    virtual int32 GetStatus() const = 0;
    // The name of the rule applied to the item; empty when none is.
    virtual WideString GetAppliedRule() const = 0;
    virtual bool16 HasAppliedRule() const = 0;
    // Inside a command: packages the view (when given) onto the page item, then copies the
    // data's record sets, and its pagination level when it has one, into the page item's
    // record-sets data. 0, or the error code of the first step that failed.
    virtual ErrorCode StoreDSVAndRecordSetsData(ITBDSV* dsv, const ITBRecordSetsCmdData* data) = 0;
    // A new view of the item's data source named after its rule, restored from the item's
    // package and populated with `data`'s record sets (none when nil). On failure `view` is
    // not to be used (a view made on the way is closed again).
    virtual ErrorCode CreateDSV(UIDRef& view, ITBRecordSetsPersistData* data) = 0;
    // Fills `pagination` from the item's label and answers the content of the field it names
    // in the item's records, as they read now: the name of the rule the item should show.
    // Empty when the label names no field or the records or the field cannot be found.
    virtual PMString GetRuleNameFromField(TBRulePaginationData& pagination) = 0;
    // The item holds record sets.
    virtual bool16 PopulatedWithData() = 0;
    // The name of the data source the item's package belongs to.
    virtual ErrorCode GetDataSourceName(WideString& name) = 0;
    virtual ErrorCode SetDataSourceName(const WideString& name) = 0;
};
