#pragma once
// The rows of the formatting rules panel's two tables: a rule, a rule set and a rule shown
// inside an expanded rule set. Rows are told apart by kind and name only (a rule inside a
// set by its set's name too), so that a rebuild can hand the same row objects back to the
// table and keep what the user selected and expanded.

#include "TBTableRow.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <string>

class TBUIFormattingRulesGenericRow : public TBTableRow {
public:
    enum eRowKind : int32 { kRuleRow = 0, kRuleSetRow = 1, kRuleInSetRow = 2 };

    ~TBUIFormattingRulesGenericRow() override;

    // The row as a rules panel row, or nil for any other kind of row.
    static TBUIFormattingRulesGenericRow* From(TBTableRow* row);
    // One line for dumps: kind, name, then "selected", "expanded" and "last" where they hold.
    // Inline: the host program reads the rows without linking the plug-in.
    inline std::string Describe() const;

    int32 fRowKind = kRuleRow;
    // The rule's name (kinds 0 and 2), the rule set's (kind 1).
    WideString fName;
    bool16 fIsLastRow = kFalse;

protected:
    TBUIFormattingRulesGenericRow() = default;
};

class TBUIFormattingRulesRuleRow : public TBUIFormattingRulesGenericRow {
public:
    explicit TBUIFormattingRulesRuleRow(const WideString& rule);
    ~TBUIFormattingRulesRuleRow() override;

    // The rule's type as its manager reports it; 0 when no rule has the name.
    int32 fRuleType = 0;
};

class TBUIFormattingRulesRuleSetRow : public TBUIFormattingRulesGenericRow {
public:
    explicit TBUIFormattingRulesRuleSetRow(const WideString& ruleSet);
    ~TBUIFormattingRulesRuleSetRow() override;

    bool16 fExpanded = kFalse;
    // The set's rule names in the manager's order, refreshed on every rebuild.
    K2Vector<WideString> fRuleNames;
};

class TBUIFormattingRulesRuleInSetRow : public TBUIFormattingRulesRuleRow {
public:
    TBUIFormattingRulesRuleInSetRow(const WideString& ruleSet, const WideString& rule);
    ~TBUIFormattingRulesRuleInSetRow() override;

    WideString fRuleSetName;
};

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
