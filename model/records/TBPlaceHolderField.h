#pragma once
// The field of a combined project that stands for a column a source does not have: it
// has no formatted content and ignores every attempt to give it one.

#include "TBField.h"

class TBPlaceHolderField : public TBField {
public:
    // The real value of a place-holder.
    static constexpr double kPlaceHolderReal = -99999.0;

    TBPlaceHolderField() = default;

    bool16 IsPlaceHolder() const override { return kTrue; }
    bool16 IsPlaceHolderField() const override { return kTrue; }

    PMReal GetContentAsReal() const override { return kPlaceHolderReal; }
    void SetFormattedContent(const PMString&) override {}
    void SetFormattedContentAsOK(const PMString&) override {}
    const PMString& GetFormattedContent() const override;
    void CreateFormattedContent(ITBRecord*) override {}
    void SetFormattedRealContent(const PMReal&) override { TBField::SetFormattedRealContent(kPlaceHolderReal); }
    // One placeholder stands in for a column in many records at once: a synchronisation flag
    // set through one record would show on all of them, so a placeholder never takes one.
    void SetUpdatedBySync(bool16) override {}
};
