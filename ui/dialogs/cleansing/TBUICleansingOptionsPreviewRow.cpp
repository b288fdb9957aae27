#include "TBUICleansingOptionsPreviewRow.h"

TBUICleansingOptionsPreviewResultRow::TBUICleansingOptionsPreviewResultRow(const WideString& line)
    : TBUICleansingOptionsPreviewRow(line)
{
    SetRowKind(kPreviewResultRowKind);
}

const WideString& TBUICleansingOptionsPreviewResultRow::GetFullText() const
{
    static const WideString kEmpty;
    return fFullText ? *fFullText : kEmpty;
}

ITextModel::SingleReplacementInfo TBUICleansingOptionsPreviewResultRow::GetDifference(int32 index) const
{
    return (*fDifferences)[static_cast<size_t>(index)];
}

void TBUICleansingOptionsPreviewResultRow::SetDifferences(const Differences& differences)
{
    fDifferences = std::make_shared<const Differences>(differences);
}

void TBUICleansingOptionsPreviewResultRow::CopyFrom(const TBUICleansingOptionsPreviewResultRow& other)
{
    SetText(other.GetText());
    fDifferences = other.fDifferences;
    fLineNumber = other.fLineNumber;
    fLineCount = other.fLineCount;
    fFullText = other.fFullText;
    fLineOffset = other.fLineOffset;
}

TBUICleansingOptionsPreviewOptionsRow::TBUICleansingOptionsPreviewOptionsRow(const WideString& label)
    : TBUICleansingOptionsPreviewRow(label)
{
    SetRowKind(kPreviewOptionsRowKind);
}

TBUICleansingOptionsPreviewOptionsRow::~TBUICleansingOptionsPreviewOptionsRow()
{
    for (TBUICleansingOptionsPreviewResultRow* row : fStoredResults) delete row;
}
