// Tables read back from the clipboard into HTML tables, for pasting them into records.

#include "TBTableUtilsService.h"

#include "ITBHTMLTable.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>

int32 TBTableUtilsService::ExtractTableFromClipboard(ITextModel* story, const RangeData& range,
                                                     ITBHTMLTable& table) const
{
    if (!story) return 1;
    InterfacePtr<IItemStrand> items(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!items) return 1;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    const int32 end = std::min(range.End(), story->TotalLength());
    for (int32 at = std::max(range.Start(), 0); at < end; ++at) {
        if (story->GetChar(at) != kTextChar_TableAnchor) continue;
        const UID frameUID = items->GetOwnedUID(at, kTableFrameBoss);
        InterfacePtr<ITableFrame> frame(frameUID.IsValid() ? db : nullptr, frameUID, IID_ITABLEFRAME);
        InterfacePtr<ITableModel> host(frame ? frame->QueryModel() : nullptr);
        if (host) return ExtractTableFromClipboard(host.get(), table);
    }
    return 1;
}

int32 TBTableUtilsService::ExtractTableFromClipboard(ITableModel* hostTable, ITBHTMLTable& table) const
{
    if (!hostTable) return 0;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(hostTable));
    InterfacePtr<ITableSpans> spans(hostTable, IID_ITABLESPANS);
    const int32 columns = hostTable->GetTotalCols().count;
    const int32 rows = hostTable->GetTotalRows().count;
    for (int32 c = 0; c < columns; ++c) {
        for (int32 r = 0; r < rows; ++r) {
            ITBHTMLTable::Cell& cell = table.GetCell(c, r);
            cell.fText = PMString();
            const GridAddress address(r, c);
            if (spans && !spans->IsAnchor(address)) continue;
            int32 start = 0, length = 0;
            if (!story || !TBTableUtils::GetCellTextModelStartAndLength(hostTable, address, start, length) ||
                length <= 1)
                continue;
            std::unique_ptr<WideString> text(TBTextUtils::GetTextContent(story, start, length - 1, 0));
            std::u16string& units = text->Units();
            units.erase(std::remove(units.begin(), units.end(), u'\uFEFF'), units.end());
            cell.fText = PMString(*text);
        }
    }
    return 0;
}
