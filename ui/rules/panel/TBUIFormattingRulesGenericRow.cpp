/*
 * Row constructors tag each row with its kind and name, which drag code reads back after narrowing
 * a table row through From.
 */
#include "TBUIFormattingRulesGenericRow.h"

TBUIFormattingRulesGenericRow::~TBUIFormattingRulesGenericRow() = default;

TBUIFormattingRulesGenericRow* TBUIFormattingRulesGenericRow::From(TBTableRow* row)
{
    // Gives null for a null row or one of another type, so callers must test it.
    return dynamic_cast<TBUIFormattingRulesGenericRow*>(row);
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
    // Replaces the kRuleRow set by the base constructor; fName still holds the rule's name.
    fRowKind = kRuleInSetRow;
}

TBUIFormattingRulesRuleInSetRow::~TBUIFormattingRulesRuleInSetRow() = default;
