#pragma once
// The rows of the cleansing preview table: an options row for each pair (its label, its
// number, whether its results are shown, and copies of its result rows to put them back),
// and result rows, each one line of the text after the pair with what the renderer needs
// to mark the pair's changes on that line. Every line of one result shares one copy of the
// whole result and of its differences.

#include "TBTableRow.h"
#include "base/K2Vector.h"
#include "base/WideString.h"
#include "text/ITextModel.h"

#include <memory>
#include <vector>

class TBUICleansingOptionsPreviewRow : public TBTableRow {
public:
    enum : int32 { kPreviewOptionsRowKind = 10, kPreviewResultRowKind = 11 };

    explicit TBUICleansingOptionsPreviewRow(const WideString& text) : fText(text) {}
    ~TBUICleansingOptionsPreviewRow() override = default;

    const WideString& GetText() const { return fText; }
    void SetText(const WideString& text) { fText = text; }
    int32 GetRowKind() const { return fRowKind; }
    void SetRowKind(int32 kind) { fRowKind = kind; }

    // `row` as a preview row of `kind`, or null.
    template <typename T>
    static T* As(TBTableRow* row, int32 kind)
    {
        auto* preview = dynamic_cast<TBUICleansingOptionsPreviewRow*>(row);
        return preview && preview->GetRowKind() == kind ? static_cast<T*>(preview) : nullptr;
    }

private:
    WideString fText;
    int32 fRowKind = kPreviewResultRowKind;
};

class TBUICleansingOptionsPreviewResultRow : public TBUICleansingOptionsPreviewRow {
public:
    using Differences = K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>;

    TBUICleansingOptionsPreviewResultRow() : TBUICleansingOptionsPreviewResultRow(WideString()) {}
    explicit TBUICleansingOptionsPreviewResultRow(const WideString& line);

    int32 GetLineNumber() const { return fLineNumber; }
    void SetLineNumber(int32 number) { fLineNumber = number; }
    int32 GetLineCount() const { return fLineCount; }
    void SetLineCount(int32 count) { fLineCount = count; }
    const WideString& GetFullText() const;
    void SetFullText(const WideString& text) { fFullText = std::make_shared<const WideString>(text); }
    // Takes the whole result shared with the result's other lines.
    void ShareFullText(std::shared_ptr<const WideString> text) { fFullText = std::move(text); }
    int32 GetLineOffset() const { return fLineOffset; }
    void SetLineOffset(int32 offset) { fLineOffset = offset; }

    int32 CountDifferences() const { return fDifferences ? static_cast<int32>(fDifferences->size()) : 0; }
    ITextModel::SingleReplacementInfo GetDifference(int32 index) const;
    void SetDifferences(const Differences& differences);
    void ShareDifferences(std::shared_ptr<const Differences> differences) { fDifferences = std::move(differences); }

    // The other row's text, differences, line number and count, full text and line offset.
    void CopyFrom(const TBUICleansingOptionsPreviewResultRow& other);

private:
    int32 fLineNumber = 0;
    int32 fLineCount = 0;
    int32 fLineOffset = 0;
    std::shared_ptr<const WideString> fFullText;
    std::shared_ptr<const Differences> fDifferences;
};

class TBUICleansingOptionsPreviewOptionsRow : public TBUICleansingOptionsPreviewRow {
public:
    explicit TBUICleansingOptionsPreviewOptionsRow(const WideString& label);
    ~TBUICleansingOptionsPreviewOptionsRow() override;

    int32 GetOptionNumber() const { return fOptionNumber; }
    void SetOptionNumber(int32 number) { fOptionNumber = number; }
    bool16 IsExpanded() const { return fExpanded; }
    void SetExpanded(bool16 expanded) { fExpanded = expanded; }

    // Takes ownership of `row`, which never enters the table itself.
    void AddStoredResult(TBUICleansingOptionsPreviewResultRow* row) { fStoredResults.push_back(row); }
    int32 CountStoredResults() const { return static_cast<int32>(fStoredResults.size()); }
    TBUICleansingOptionsPreviewResultRow* GetStoredResult(int32 index) const
    {
        return fStoredResults[static_cast<size_t>(index)];
    }

private:
    int32 fOptionNumber = 0;
    bool16 fExpanded = kFalse;
    std::vector<TBUICleansingOptionsPreviewResultRow*> fStoredResults;
};
