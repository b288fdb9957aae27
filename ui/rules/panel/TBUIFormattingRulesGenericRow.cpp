#include "TBUIFormattingRulesGenericRow.h"

#include "base/PMString.h"

TBUIFormattingRulesGenericRow::~TBUIFormattingRulesGenericRow() = default;

TBUIFormattingRulesGenericRow* TBUIFormattingRulesGenericRow::From(TBTableRow* row)
{
    return dynamic_cast<TBUIFormattingRulesGenericRow*>(row);
}

std::string TBUIFormattingRulesGenericRow::Describe() const
{
    static const char* const kKinds[] = {"rule", "set", "rule-in-set"};
    std::string line = fRowKind >= 0 && fRowKind <= 2 ? kKinds[fRowKind] : "row";
    line += " \"" + PMString(fName).GetUTF8String() + "\"";
    if (IsSelected()) line += " selected";
    if (fRowKind == kRuleSetRow && static_cast<const TBUIFormattingRulesRuleSetRow*>(this)->fExpanded)
        line += " expanded";
    if (fIsLastRow) line += " last";
    return line;
}

TBUIFormattingRulesRuleRow::TBUIFormattingRulesRuleRow(const WideString& rule)
{
    fRowKind = kRuleRow;
    fName = rule;
}

TBUIFormattingRulesRuleRow::~TBUIFormattingRulesRuleRow() = default;

TBUIFormattingRulesRuleSetRow::TBUIFormattingRulesRuleSetRow(const WideString& ruleSet)
{
    fRowKind = kRuleSetRow;
    fName = ruleSet;
}

TBUIFormattingRulesRuleSetRow::~TBUIFormattingRulesRuleSetRow() = default;

TBUIFormattingRulesRuleInSetRow::TBUIFormattingRulesRuleInSetRow(const WideString& ruleSet, const WideString& rule)
    : TBUIFormattingRulesRuleRow(rule), fRuleSetName(ruleSet)
{
    fRowKind = kRuleInSetRow;
}

TBUIFormattingRulesRuleInSetRow::~TBUIFormattingRulesRuleInSetRow() = default;
