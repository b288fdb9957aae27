#pragma once
// ITBUpdateSuite of a table-cell selection: tag processors walk the text of every selected
// cell. A table of a rule-set story is updated through its rule set, a table in a rule
// frame has the rule offered to the rules manager first. The table-only operations: the
// key-cell price update, the product feature table update and the cell-selection pickup.

#include "TBUpdateSuiteCSB.h"

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/UID.h"

class IHierarchy;
class ITableModel;
class ITBTagProcessor;

class TBTableUpdateSuiteCSB : public TBUpdateSuiteCSB {
public:
    explicit TBTableUpdateSuiteCSB(IPMUnknown* boss) : TBUpdateSuiteCSB(boss) {}

    bool16 CanUpdate() const override;
    ErrorCode Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                     eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const override;
    ErrorCode UpdatePanel(K2Vector<PMString>& fieldNames) const override;
    ErrorCode DoVessamarkPriceUpdate() const override;
    ErrorCode DoTorvickPickup(const PMString& firstLanguage, const PMString& secondLanguage) const override;
    bool16 CanDoCellSelectionPickup() const override { return CanDoVessamarkUpdate(); }
    ErrorCode DoCellSelectionPickup(ITBProject* project, const PMString& fieldNames, const PMString& lookupFieldName,
                                    bool16 deleteSurroundingText, const PMString& prefix, const PMString& suffix,
                                    eCellSelectionAffectType mode) const override;
    ErrorCode DownloadImages(int16 flag) const override;

    // The nearest item, from `item` up, that stores record sets (one reference), or null.
    static IHierarchy* QueryOwnerRule(IHierarchy* item);

private:
    ITableModel* QueryTableModel(GridArea& area) const;
    ErrorCode ProcessSelection(ITBTagProcessor* processor) const;
    bool16 InRuleSet() const;
    ErrorCode Update_RuleSet() const;
    // The item with an applied rule that holds the frame of the table's anchor, or gNull.
    UIDRef GetRuleSplineForSelection() const;
    ErrorCode DoSmartPickup() const;
    // Kept result: kFailure when a cell's text cannot be had, else the key-cell update's.
    ErrorCode ProcessTableCell(ITableModel* table, const GridArea& area, const GridAddress& cell) const;
};
