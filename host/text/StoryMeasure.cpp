// Measuring story text as the stand-in composes it: its effective point size, horizontal scale and font style,
// inline items by their boxes, anchored tables by their rows.

#include "text/StoryMeasure.h"

#include "layout/IFrameListCompanion.h"  // the break characters
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"

#include "text/IAnchoredObjectData.h"
#include "text/FormattingAttrIDs.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"

#include "tables/ITableColumnWidths.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/ITableRowHeights.h"

#include "compose/TextMetric.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <unordered_set>

namespace {

LineComposer::BreakKind BreakOf(textchar c)
{
    switch (c) {
    case 0x000D:
    case 0x000A: return LineComposer::kLineBreak;
    case kTextChar_ColumnBreak: return LineComposer::kColumnBreak;
    case kTextChar_FrameBreak:
    case kTextChar_PageBreak:
    case kTextChar_OddPageBreak:
    case kTextChar_EvenPageBreak: return LineComposer::kFrameBreak;
    default: return LineComposer::kNoBreak;
    }
}

// The size of the inline item anchored at `at`; false when the item takes no room in the
// line (anchored beside the text, or not a page item).
bool InlineBox(IDataBase* db, const IItemStrand* items, int32 at, double* width, double* height)
{
    const UID owned = items ? items->GetOwnedUID(at) : kInvalidUID;
    if (!owned.IsValid()) return false;
    InterfacePtr<IAnchoredObjectData> anchoring(db, owned, IID_IANCHOREDOBJECTDATA);
    if (anchoring && anchoring->GetPosition() == IAnchoredObjectData::kAnchored) return false;
    InterfacePtr<IHierarchy> hierarchy(db, owned, IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() == 0) return false;
    InterfacePtr<IGeometry> geometry(db, hierarchy->GetChildUID(0), IID_IGEOMETRY);
    if (!geometry) return false;
    const PMRect box = geometry->GetPathBoundingBox();
    *width = ToDouble(box.Width());
    *height = ToDouble(box.Height());
    return true;
}

// The rows and width of the table anchored at `at`; false when no table is anchored there.
// (Only interfaces are asked: the tables module builds on this one.)
bool InlineTable(IDataBase* db, const IItemStrand* items, int32 at, LineComposer::Unit* unit)
{
    const UID anchor = items ? items->GetOwnedUID(at, kTableFrameBoss) : kInvalidUID;
    InterfacePtr<ITableFrame> frame(db, anchor, IID_ITABLEFRAME);
    InterfacePtr<ITableModel> table(frame ? frame->QueryModel() : nullptr);
    InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    if (!table || !heights || !widths) return false;
    const RowRange rows = table->GetTotalRows();
    const ColRange cols = table->GetTotalCols();
    unit->fRows.clear();
    for (int32 r = rows.start; r < rows.start + rows.count; ++r) unit->fRows.push_back(ToDouble(heights->GetRowHeight(r)));
    unit->fWidth = 0.0;
    for (int32 c = cols.start; c < cols.start + cols.count; ++c) unit->fWidth += ToDouble(widths->GetColumnWidth(c));
    return !unit->fRows.empty();
}

std::unordered_set<ClassID>& ClassesMeasuringNoText()
{
    static std::unordered_set<ClassID> classes;
    return classes;
}

}  // namespace

void AddClassMeasuringNoText(ClassID cls)
{
    ClassesMeasuringNoText().insert(cls);
}

bool MeasuresNoText(ClassID cls)
{
    return ClassesMeasuringNoText().count(cls) != 0;
}

// Attributes are looked up once per stretch where neither the character nor the paragraph
// runs change.
std::vector<LineComposer::Unit> MeasureStoryRange(const ITextModel* story, int32 start, int32 length)
{
    if (!story || length <= 0) return {};
    const WideString text = story->GetText(start, length);
    // A range reaching past the story's end is measured as far as the text goes.
    length = std::min(length, static_cast<int32>(text.Units().size()));
    std::vector<LineComposer::Unit> units(static_cast<size_t>(std::max(length, 0)));
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    InterfacePtr<IAttributeStrand> paras(
        static_cast<IAttributeStrand*>(story->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    InterfacePtr<IItemStrand> items(static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    IDataBase* db = story->GetUIDRef().GetDataBase();

    const int32 stop = start + length;
    int32 at = start;
    while (at < stop) {
        int32 end = stop;
        if (chars && chars->GetRunLength(at) > 0) end = std::min(end, at + chars->GetRunLength(at));
        if (paras && paras->GetRunLength(at) > 0) end = std::min(end, at + paras->GetRunLength(at));

        double size = TextMetric::kDefaultPointSize;
        if (InterfacePtr<ITextAttrRealNumber> attribute(static_cast<ITextAttrRealNumber*>(
                StyleUtils::QueryEffectiveAttribute(story, at, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
            attribute && attribute->Get() > 0.0)
            size = ToDouble(attribute->Get());
        bool bold = false;
        if (InterfacePtr<ITextAttrString> style(static_cast<ITextAttrString*>(
                StyleUtils::QueryEffectiveAttribute(story, at, kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
            style)
            bold = style->Get().Contains(PMString("Bold", PMString::kDontTranslateDuringCall));
        double scale = 100.0;
        if (InterfacePtr<ITextAttrRealNumber> attribute(
                static_cast<ITextAttrRealNumber*>(StyleUtils::QueryEffectiveAttribute(
                    story, at, kTextAttrHorizontalScaleBoss, IID_ITEXTATTRREALNUMBER)));
            attribute && attribute->Get() > 0.0)
            scale = ToDouble(attribute->Get());
        // A leading of its own, else the automatic one of the size.
        double lineHeight = TextMetric::LineHeight(size);
        if (InterfacePtr<ITextAttrRealNumber> leading(static_cast<ITextAttrRealNumber*>(
                StyleUtils::QueryEffectiveAttribute(story, at, kTextAttrLeadingBoss, IID_ITEXTATTRREALNUMBER)));
            leading && leading->Get() > 0.0)
            lineHeight = ToDouble(leading->Get());

        for (; at < end; ++at) {
            const textchar c = text[at - start];
            LineComposer::Unit& unit = units[static_cast<size_t>(at - start)];
            unit.fWidth = TextMetric::CharWidth(c, size, scale, bold);
            unit.fHeight = lineHeight;
            unit.fPointSize = size;
            unit.fBreakAfter = TextMetric::IsBreakingSpace(c);
            unit.fBreak = BreakOf(c);
            double width = 0.0, height = 0.0;
            if (c == kTextChar_ObjectReplacement && InlineBox(db, items, at, &width, &height)) {
                unit.fWidth = width;
                unit.fHeight = std::max(height, lineHeight);
            }
            if ((c == kTextChar_TableAnchor || c == kTextChar_TableContinued) && InlineTable(db, items, at, &unit))
                unit.fBreakAfter = false;
        }
    }
    return units;
}
