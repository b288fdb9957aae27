#include "layout/IPageList.h"

#include "layout/IHierarchy.h"
#include "layout/IMasterSpread.h"
#include "layout/ISectionList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <unordered_map>
#include <vector>

namespace {

// The spreads are the one record of the page order: the list reads them again whenever a
// spread list or a spread changed since it last did (DataBaseChanges::Count of their
// implementations), so pages added, deleted or moved, undone or redone, are seen at once,
// and questions asked in between, whatever else changed, are answered from an index.
class PageList : public CPMUnknown<IPageList> {
public:
    explicit PageList(IPMUnknown* boss) : CPMUnknown<IPageList>(boss) {}

    int32 GetPageCount() const override { return static_cast<int32>(Pages().fOrder.size()); }

    UID GetNthPageUID(int32 index) const override
    {
        const PageIndex& pages = Pages();
        return index >= 0 && index < static_cast<int32>(pages.fOrder.size()) ? pages.fOrder[static_cast<size_t>(index)]
                                                                             : kInvalidUID;
    }

    int32 GetPageIndex(UID page) const override
    {
        if (!page.IsValid()) return -1;
        const PageIndex& pages = Pages();
        const auto found = pages.fAt.find(page.Get());
        return found == pages.fAt.end() ? -1 : found->second;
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
    struct PageIndex {
        std::vector<UID> fOrder;
        std::unordered_map<uint32, int32> fAt;  // the first place of each page
    };

    const PageIndex& Pages() const
    {
        const uint64 count = DataBaseChanges::Count(kSpreadListImpl) + DataBaseChanges::Count(kSpreadImpl);
        if (fIndexed && fIndexedAt == count) return fIndex;
        PageIndex index;
        ForEachSpread([&index](const ISpread* spread) {
            for (int32 i = 0; i < spread->GetNumPages(); ++i) {
                const UID page = spread->GetNthPageUID(i);
                index.fAt.emplace(page.Get(), static_cast<int32>(index.fOrder.size()));
                index.fOrder.push_back(page);
            }
            return false;
        });
        fIndex = std::move(index);
        fIndexed = true;
        fIndexedAt = count;
        return fIndex;
    }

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

    mutable PageIndex fIndex;
    mutable bool fIndexed = false;
    mutable uint64 fIndexedAt = 0;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PageList, kPageListImpl)
