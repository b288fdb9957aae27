#include "layout/IPageList.h"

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

namespace {

// Reads the spreads on every call: the spreads are the one record of the page order.
class PageList : public CPMUnknown<IPageList> {
public:
    explicit PageList(IPMUnknown* boss) : CPMUnknown<IPageList>(boss) {}

    int32 GetPageCount() const override
    {
        int32 count = 0;
        ForEachSpread([&count](const ISpread* spread) {
            count += spread->GetNumPages();
            return false;
        });
        return count;
    }

    UID GetNthPageUID(int32 index) const override
    {
        if (index < 0) return kInvalidUID;
        UID found;
        ForEachSpread([&index, &found](const ISpread* spread) {
            if (index < spread->GetNumPages()) {
                found = spread->GetNthPageUID(index);
                return true;
            }
            index -= spread->GetNumPages();
            return false;
        });
        return found;
    }

    int32 GetPageIndex(UID page) const override
    {
        if (!page.IsValid()) return -1;
        int32 before = 0;
        int32 found = -1;
        ForEachSpread([&](const ISpread* spread) {
            const int32 at = spread->GetPageIndex(page);
            if (at >= 0) {
                found = before + at;
                return true;
            }
            before += spread->GetNumPages();
            return false;
        });
        return found;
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
    template <class Visit>
    void ForEachSpread(Visit visit) const
    {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<ISpreadList> spreads(this, IID_ISPREADLIST);
        for (int32 i = 0; db && spreads && i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(i), IID_ISPREAD);
            if (spread && visit(spread.get())) return;
        }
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
