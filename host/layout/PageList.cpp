#include "layout/IPageList.h"

#include "SpreadList.h"

#include "layout/IHierarchy.h"
#include "layout/IMasterSpread.h"
#include "layout/ISectionList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace {

// The spreads are the one record of the page order: the spread list keeps the pages of its
// spreads in order with an index, worked out again from the first spread that changed (see
// SpreadList.h), so pages added, deleted or moved, undone or redone, are seen at once.
class PageList : public CPMUnknown<IPageList> {
public:
    explicit PageList(IPMUnknown* boss) : CPMUnknown<IPageList>(boss) {}

    int32 GetPageCount() const override
    {
        const SpreadList* spreads = Spreads();
        return spreads ? static_cast<int32>(spreads->GetPages().size()) : 0;
    }

    UID GetNthPageUID(int32 index) const override
    {
        const SpreadList* spreads = Spreads();
        if (!spreads) return kInvalidUID;
        const std::vector<UID>& pages = spreads->GetPages();
        return index >= 0 && index < static_cast<int32>(pages.size()) ? pages[static_cast<size_t>(index)] : kInvalidUID;
    }

    int32 GetPageIndex(UID page) const override
    {
        const SpreadList* spreads = Spreads();
        return spreads ? spreads->GetPageIndex(page) : -1;
    }

    void GetPageString(UID page, PMString* pageString, bool16 includeSectionPrefix, bool16 absoluteNumber,
                       bool16 numberingStyle, bool16 prefixWhereSectionAsks) const override
    {
        if (!pageString) return;
        pageString->clear();
        pageString->SetTranslatable(kFalse);
        if (GetPageIndex(page) < 0) {
            *pageString = MasterPrefix(page);
            return;
        }
        InterfacePtr<ISectionList> sections(this, IID_ISECTIONLIST);
        if (sections) {
            sections->GetPageString(page, pageString, includeSectionPrefix, absoluteNumber, numberingStyle,
                                    prefixWhereSectionAsks);
            return;
        }
        pageString->AppendNumber(GetPageIndex(page) + 1);
    }

private:
    // The document's own spread list (the one that keeps the pages), or null.
    const SpreadList* Spreads() const
    {
        InterfacePtr<ISpreadList> spreads(this, IID_ISPREADLIST);
        return dynamic_cast<const SpreadList*>(spreads.get());
    }

    PMString MasterPrefix(UID page) const
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !page.IsValid() || !db->IsValidUID(page)) return PMString();
        InterfacePtr<IHierarchy> hierarchy(db, page, IID_IHIERARCHY);
        InterfacePtr<IMasterSpread> master(db, hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID, IID_IMASTERSPREAD);
        PMString prefix = master ? master->GetPrefix() : PMString();
        prefix.SetTranslatable(kFalse);
        return prefix;
    }

};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PageList, kPageListImpl)
