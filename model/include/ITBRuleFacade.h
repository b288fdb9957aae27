#pragma once
// The formatting-rule side of a page item: whether a rule is applied to it (a rule box), and
// the records it was populated from.

#include "TBID.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSV;
class ITBRecordSetsCmdData;
class ITBRuleData;
class TBRecordSet;
class TBRecordSets;
class TBRulePaginationData;
class UIDRef;

class ITBRuleFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEFACADE;

    virtual bool16 HasAppliedRule() const = 0;
    // The name of the rule applied to the item; empty when none is.
    virtual WideString GetAppliedRule() const = 0;
    // Journaled for undo; inside a command.
    virtual void SetAppliedRule(const WideString& ruleName) = 0;

    // Stores the record sets (and the pagination level, when given) on the page item
    // through the set-record-sets command; the command's result.
    virtual ErrorCode ProcessSetRecordSetsDataCmd(const TBRecordSets& sets, const TBRecordSet* paginationLevel) = 0;
    // Inside a command: packages the view (when given) onto the page item, then copies the
    // data's record sets, and its pagination level when it has one, into the page item's
    // record-sets data. 0, or the error code of the first step that failed.
    virtual ErrorCode StoreDSVAndRecordSetsData(ITBDSV* dsv, const ITBRecordSetsCmdData* data) = 0;
    // Stores the view on the page item through the store-view command; its result, the
    // failure raising no alert; 1 when the command cannot be made.
    virtual ErrorCode ProcessSetDSVDataCmd(ITBDSV* dsv) = 0;
    // Stores the rule's name and its last-change stamp (as revision) on the page item through
    // the set-rule-page-item-data command; its result, the global error code reset after a
    // failure; 1 when the command cannot be made.
    virtual ErrorCode ProcessSetRuleDataCmd(ITBRuleData* rule) = 0;

    // What a placed rule needs, as bits; the checks of changed rule, data and update key are
    // made only when the rule's update flags ask for them.
    enum StatusFlags : int32 {
        kRuleMissing = 0x0001,
        kRuleChanged = 0x0002,
        kDataChanged = 0x0004,
        kNoDataSourceView = 0x0008,
        kNoRecordSets = 0x0010,
        kNoRulePersistData = 0x0020,
        kLocked = 0x0040,
        kFieldNamesOtherRule = 0x0080,
        kUpdateKeyScriptFailed = 0x0100,
        kUpdateKeyChanged = 0x0200,
    };
    // Sets the status the getter answers. `dsv` null: the view packaged with the item.
    virtual void ComputeStatus(ITBDSV* dsv) = 0;
    virtual int32 GetStatusFlags() const = 0;
    // Fills `pagination` from the item's label and answers the content of the field it names
    // in the item's records, as they read now: the name of the rule the item should show.
    // Empty when the label names no field or the records or the field cannot be found.
    virtual PMString GetRuleNameFromField(TBRulePaginationData& pagination) = 0;
    // The item's rule name goes to `target`'s rule data through the copy-rule-page-item-data
    // command (its revision, update key and lock stay); `now` false schedules it. Its result,
    // 1 when it cannot be made.
    virtual ErrorCode _ProcessOrScheduleCopyRulePIData(const UIDRef& target, bool16 now) = 0;
};
