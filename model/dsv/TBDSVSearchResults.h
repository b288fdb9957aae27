#pragma once
// ITBDSVSearchResults on the view boss. Not persistent.

#include "ITBDSVSearchResults.h"
#include "objectmodel/CPMUnknown.h"

#include <string>
#include <utility>
#include <vector>

class TBDSVSearchResults : public CPMUnknown<ITBDSVSearchResults> {
public:
    explicit TBDSVSearchResults(IPMUnknown* boss) : CPMUnknown<ITBDSVSearchResults>(boss) {}
    ~TBDSVSearchResults() override { Reset(); }

    bool16 IsApplied() const override { return fApplied; }
    void SetApplied(bool16 applied) override { fApplied = applied; }
    void ApplyIfNeeded() override;
    void Reapply() override;
    const PMString& GetSearchTerm() const override { return fSearchTerm; }
    int32 GetHitCount() const override { return static_cast<int32>(fHits.size()); }
    void Reset() override;
    void Search(const PMString& term) override;
    bool16 IsFieldInSearchResults(const ITBField* field) const override;
    const TBRefCountedList<ITBFieldDefinition>& GetHitFieldDefinitions() const override { return fHitFieldDefinitions; }
    const TBRefCountedList<ITBFieldDefinition>& GetHitHeaderDefinitions() const override
    {
        return fHitHeaderDefinitions;
    }
    bool16 HasSearchTerm() const override { return fSearchTerm.IsEmpty() ? kFalse : kTrue; }

    // Takes the markers off `term` and notes them.
    void ParseSearchTerm(PMString& term);
    // Whether `text` holds the case-folded term `folded` as the markers ask.
    bool16 FindSearchTerm(const PMString& text, const std::u16string& folded) const;

private:
    void AddFieldDefinition(ITBFieldDefinition* definition);
    void AddHeaderFieldDefinition(ITBFieldDefinition* definition);

    bool16 fApplied = kFalse;
    std::vector<std::pair<ITBField*, int16>> fHits;  // one reference each, sorted by field
    PMString fSearchTerm;
    PMString fWorkTerm;
    TBRefCountedList<ITBFieldDefinition> fHitFieldDefinitions;
    TBRefCountedList<ITBFieldDefinition> fHitHeaderDefinitions;
    bool16 fExact = kFalse;
    bool16 fMatchAtStart = kFalse;
    bool16 fMatchAtEnd = kFalse;
    // Reused for folding field contents: a search folds millions of them.
    mutable std::u16string fFoldBuffer;
};
