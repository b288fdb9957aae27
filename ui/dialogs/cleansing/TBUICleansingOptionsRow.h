#pragma once
// The rows of the cleansing options list table: one option a row, and row 0, the header,
// holding the two column titles in the same form. Counted as every table row is.

#include "TBTableRow.h"
#include "TBUICleansingOption.h"

class TBUICleansingOptionsRow : public TBTableRow {
public:
    enum : int32 { kHeaderRowKind = 2, kOptionRowKind = 3 };

    TBUICleansingOptionsRow() = default;
    TBUICleansingOptionsRow(const WideString& findWhat, const WideString& changeTo) : fOption(findWhat, changeTo) {}
    ~TBUICleansingOptionsRow() override = default;

    TBUICleansingOption& GetOption() { return fOption; }
    const TBUICleansingOption& GetOption() const { return fOption; }
    int32 GetRowKind() const { return fRowKind; }
    void SetRowKind(int32 kind) { fRowKind = kind; }

    // Whether `row` is a row of this table holding an option (not the header).
    static bool IsOptionRow(const TBTableRow* row);

private:
    TBUICleansingOption fOption;
    int32 fRowKind = kOptionRowKind;
};

class TBUICleansingOptionsHeaderRow : public TBUICleansingOptionsRow {
public:
    TBUICleansingOptionsHeaderRow(const WideString& findTitle, const WideString& changeTitle)
        : TBUICleansingOptionsRow(findTitle, changeTitle)
    {
        SetRowKind(kHeaderRowKind);
    }
};
