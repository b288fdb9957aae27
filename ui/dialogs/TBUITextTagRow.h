#pragma once
// A row of the text tags dialog's list: one text tag, held alive while the row lives, so that
// a change of the tag shows at the next drawing.

#include "TBTwistableTableRow.h"

class ITBTextTag;

class TBUITextTagRow : public TBTwistableTableRow {
public:
    explicit TBUITextTagRow(ITBTextTag* tag);
    ~TBUITextTagRow() override;
    TBUITextTagRow(const TBUITextTagRow&) = delete;
    TBUITextTagRow& operator=(const TBUITextTagRow&) = delete;

    ITBTextTag* GetTag() const { return fTag; }

private:
    ITBTextTag* fTag = nullptr;
};
