// The other vendor's catalogue links in tables, as the utility boss offers them.

#include "IWWCatalogUtils.h"

#include "FieldIterator.h"

#include "base/PMRect.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/ForeignFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableTextContainer.h"
#include "text/ITextModel.h"

namespace {

// GetTableCellText skips one of these at the start of a tagged run; further ones stay in the text.
constexpr textchar kZeroWidthNoBreakSpace = 0xFEFF;

class CatalogUtils : public CPMUnknown<IWWCatalogUtils> {
public:
    explicit CatalogUtils(IPMUnknown* boss) : CPMUnknown<IWWCatalogUtils>(boss) {}

    // Uses only the first tag the backward walk stops on. That tag works out its key cell itself
    // and reads it through GetTableCellText. The result is also empty for a link with a key of its
    // own, because DataTag::GetTableKey answers only for links without one.
    WideString GetTableKey(const UIDRef& story, const int32& start, const int32& end) const override
    {
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        if (!model) return WideString();
        // The walk is restricted to the range only when start lies in a table cell.
        FieldIterator walk(model, start, end, AttributeIterator::kBackward, InTableCell(model, start) ? 1 : 0);
        if (walk.IsDone()) return WideString();
        DataTag* tag = walk.GetDataTag();
        return tag->fLinkData.fKeyCell > 0 ? tag->GetTableKey() : WideString();
    }

    WideString GetTableCellText(ITableModel* table, int32 row, int32 column) const override
    {
        if (!table) return WideString();
        const GridAddress cell(row, column);
        const GridID id = table->GetGridID(cell);
        if (id == kInvalidGridID) return WideString();
        // In a merged span only the anchor cell has text to give; the other addresses it covers
        // yield an empty string.
        if (InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS); spans && !spans->IsAnchor(cell))
            return WideString();
        InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        if (!story) return WideString();
        int32 start = 0;
        // The span counts the cell's end character, so an empty cell has length 1 and ends at the
        // next check. "AB" at position 40 has length 3, which becomes 2, and is walked from 40 to
        // 42.
        int32 length = story->GetOwnedThreadSpan(::GetUID(table), id, &start);
        if (length <= 1) return WideString();
        --length;  // the cell's end character
        FieldIterator walk(story, start, start + length, AttributeIterator::kBackward,
                           InTableCell(story, start) ? 1 : 0);
        if (!walk.IsDone()) {
            // The tagged run replaces the whole cell text as the result, so characters around it
            // are left out. A run at 40 of length 5 that opens with the zero-width character is
            // read from 41 with length 4.
            const DataTag* tag = walk.GetDataTag();
            start = tag->fStart;
            length = tag->fLength;
            if (story->GetChar(start) == kZeroWidthNoBreakSpace) {
                ++start;
                --length;
            }
        }
        return length > 0 ? story->GetText(start, length) : WideString();
    }

    bool16 InTableCell(ITextModel* story, const int32& position) const override
    {
        int32 column = 0, row = 0;
        InterfacePtr<ITableModel> table(QueryTablePos(story, position, column, row));
        return table && row != kBadCoord && column != kBadCoord ? kTrue : kFalse;
    }

    // The table comes back with a reference that the caller must release. The column and row are
    // written only on success, so a caller that reads them regardless must preset them, as
    // DataTag::IsTagInTable does with kBadCoord.
    ITableModel* QueryTablePos(ITextModel* story, int32 position, int32& column, int32& row) const override
    {
        if (!story || position < 0 || position >= story->TotalLength()) return nullptr;
        int32 key = 0;
        // For a cell's text the key is the grid ID, which GetGridAddress turns back into row and
        // column. An owner that is no table fails the ITableModel query below.
        const UID owner = story->GetThreadOwner(position, &key);
        if (!owner.IsValid()) return nullptr;
        InterfacePtr<ITableModel> table(story->GetUIDRef().GetDataBase(), owner, IID_ITABLEMODEL);
        if (!table) return nullptr;
        const GridAddress cell = table->GetGridAddress(key);
        column = cell.Col();
        row = cell.Row();
        return table.forget();
    }
};

}  // namespace

REGISTER_FOREIGN_IMPLEMENTATION(CatalogUtils, kWWCatalog_CatalogUtilsImpl_OBSOLETE_)
