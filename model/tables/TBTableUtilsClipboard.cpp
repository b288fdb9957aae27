// Tables read back from the clipboard into HTML tables, for pasting them into records.

#include "TBTableUtilsService.h"

#include "ITBHTMLTable.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>
#include <utility>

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
    const UID tableUID = ::GetUID(hostTable);
    const int32 columns = hostTable->GetTotalCols().count;
    const int32 rows = hostTable->GetTotalRows().count;
    for (int32 c = 0; c < columns; ++c) {
        for (int32 r = 0; r < rows; ++r) {
            ITBHTMLTable::Cell& cell = table.GetCell(c, r);
            cell.fText = PMString();
            const GridAddress address(r, c);
            if (!story || (spans && !spans->IsAnchor(address))) continue;
            const GridID id = hostTable->GetGridID(address);
            int32 start = 0;
            const int32 length = id == kInvalidGridID ? 0 : story->GetOwnedThreadSpan(tableUID, id, &start);
            if (length <= 1) continue;
            WideString text = story->GetText(start, length - 1);
            // Only page numbers need the text utilities' reading: the rest is as the story holds it.
            if (text.Units().find(u'\u0018') != std::u16string::npos)
                text = *std::unique_ptr<WideString>(TBTextUtils::GetTextContent(story, start, length - 1, 0));
            std::u16string& units = text.Units();
            units.erase(std::remove(units.begin(), units.end(), u'\uFEFF'), units.end());
            cell.fText.Units() = std::move(units);
        }
    }
    return 0;
}
