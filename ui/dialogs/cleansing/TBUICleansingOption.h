#pragma once
// One find/change option of the cleansing options list: its two texts and the widths of
// the four columns its row is drawn and hit-tested in (kind, find what, change to, the
// move arrows).

#include "base/BaseTypes.h"
#include "base/WideString.h"

#include <vector>

// The kind of a find-what text, told by its prefix (case-sensitive).
enum TBUICleansingOptionKind : int32 { kPlainText = 2, kRegexText = 3, kRegex2Text = 4 };

class TBUICleansingOption {
public:
    TBUICleansingOption() = default;
    TBUICleansingOption(const WideString& findWhat, const WideString& changeTo)
        : fFindWhat(findWhat), fChangeTo(changeTo)
    {
    }

    const WideString& GetFindWhat() const { return fFindWhat; }
    const WideString& GetChangeTo() const { return fChangeTo; }
    void SetFindWhat(const WideString& text) { fFindWhat = text; }
    void SetChangeTo(const WideString& text) { fChangeTo = text; }

    // Column 1 to 4; 100 for a column the list does not hold.
    int32 GetColumnWidth(int32 column) const;
    // A column beyond the list is appended whatever its number; below 1 nothing happens.
    void SetColumnWidth(int32 column, int32 width);

    TBUICleansingOptionKind GetKind() const { return KindOf(fFindWhat); }
    static TBUICleansingOptionKind KindOf(const WideString& findWhat);
    // The find-what text behind its "REGEX:" or "REGEXV2:" prefix.
    WideString GetFindWhatWithoutPrefix() const;

private:
    WideString fFindWhat;
    WideString fChangeTo;
    std::vector<int32> fColumnWidths{26, 262, 263, 25};
};
