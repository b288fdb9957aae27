#pragma once
// A row of the factory dialog's relink table: one link, whose record the row keeps alive
// while it is in the table.

#include "TBCustomRelinkTagData.h"
#include "TBTableRow.h"

class TBUILinkInfoRow : public TBTableRow {
public:
    explicit TBUILinkInfoRow(TBCustomRelinkTagData* link) : fLink(link)
    {
        if (fLink) fLink->AddRef();
    }
    ~TBUILinkInfoRow() override
    {
        if (fLink) fLink->Release();
    }
    TBUILinkInfoRow(const TBUILinkInfoRow&) = delete;
    TBUILinkInfoRow& operator=(const TBUILinkInfoRow&) = delete;

    TBCustomRelinkTagData* GetLink() const { return fLink; }

private:
    TBCustomRelinkTagData* fLink;
};
