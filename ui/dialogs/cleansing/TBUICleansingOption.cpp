/*
 * Maps 1-based column numbers onto the width list and tells a find-what text's kind by its prefix,
 * which is stored as part of the text.
 */
#include "TBUICleansingOption.h"

#include <string_view>

int32 TBUICleansingOption::GetColumnWidth(int32 column) const
{
    if (column < 1 || column > static_cast<int32>(fColumnWidths.size())) return 100;
    return fColumnWidths[static_cast<size_t>(column - 1)];
}

void TBUICleansingOption::SetColumnWidth(int32 column, int32 width)
{
    // With the four default widths, column 9 becomes the fifth entry, not the ninth.
    if (column > static_cast<int32>(fColumnWidths.size())) {
        fColumnWidths.push_back(width);
        return;
    }
    if (column < 1) return;
    fColumnWidths[static_cast<size_t>(column - 1)] = width;
}

TBUICleansingOptionKind TBUICleansingOption::KindOf(const WideString& findWhat)
{
    const std::u16string_view units = findWhat.Units();
    // The length test guards the index. "REGEXV2:" has a V at index 5, so it cannot pass as
    // "REGEX:".
    if (units.size() >= 6 && units[5] == u':' && units.substr(0, 6) == u"REGEX:") return kRegexText;
    if (units.size() >= 8 && units[7] == u':' && units.substr(0, 8) == u"REGEXV2:") return kRegex2Text;
    return kPlainText;
}

WideString TBUICleansingOption::GetFindWhatWithoutPrefix() const
{
    // 6 and 8 are the prefix lengths: "REGEX:a+" gives "a+".
    switch (GetKind()) {
        case kRegexText:
            return fFindWhat.Substring(6);
        case kRegex2Text:
            return fFindWhat.Substring(8);
        default:
            return fFindWhat;
    }
}
