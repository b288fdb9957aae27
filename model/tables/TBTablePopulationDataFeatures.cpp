// The customer's product feature tables: a placed table of features (names and units down
// the side or across the top, order numbers on the other axis) is translated into another
// language and its values refreshed from the product's feature XML, through one built-in
// stylesheet per language.

#include "TBHTMLTable.h"
#include "TBTablePopulationData.h"

#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBTextStyler.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/GridAddress.h"
#include "base/UnicodeClass.h"
#include "base/WideString.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <unicode/uchar.h>

#include <string>

namespace {

// Row 0 the feature names, row 1 their units, then a row per value of the first feature
// (its values are the order numbers) and an empty footer row.
constexpr const char* kFeatureSheet = R"xsl(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html"/>
<xsl:template match="/">
<table>
<tr><xsl:for-each select="//product/@@_features/feature/fname"><th><xsl:value-of select="."/></th></xsl:for-each></tr>
<tr><xsl:for-each select="//product/@@_features/feature/funit"><th><xsl:value-of select="."/></th></xsl:for-each></tr>
<xsl:for-each select="//product/@@_features/feature[1]/fvalues/value">
<xsl:variable name="row" select="position()"/>
<tr><xsl:for-each select="../../../feature"><td><xsl:value-of select="fvalues/value[$row]"/></td></xsl:for-each></tr>
</xsl:for-each>
<tr><xsl:for-each select="//product/@@_features/feature"><td></td></xsl:for-each></tr>
</table>
</xsl:template>
</xsl:stylesheet>
)xsl";

// The language code becomes the prefix of the feature element, so "NL" makes the sheet read
// "NL_features". The codes are compared exactly: "nl" or any code other than these three gives an
// empty string, not a sheet.
PMString FeatureSheet(const PMString& language)
{
    const std::string code = language.GetUTF8String();
    if (code != "EN" && code != "NL" && code != "FR") return PMString();
    std::string sheet(kFeatureSheet);
    // The search resumes at the place just replaced. None of the accepted codes contains "@@", so
    // each pass removes one placeholder and the loop ends.
    for (size_t at = sheet.find("@@"); at != std::string::npos; at = sheet.find("@@", at)) sheet.replace(at, 2, code);
    return Untranslatable(sheet.c_str());
}

// In a merged area only the anchor cell carries the text, so callers skip the other cells. A table
// without the spans interface has every cell treated as an anchor.
bool IsAnchor(ITableModel* table, const GridAddress& cell)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    return !spans || spans->IsAnchor(cell);
}

// Takes the column first, while GridAddress takes the row first; mixing them up reads the mirrored
// cell. A cell that does not exist reads as empty text, so callers may ask for row 1 or column 1
// without checking the size of the table.
PMString HTMLCellText(ITBHTMLTable* html, int32 column, int32 row)
{
    const ITBHTMLTable::Cell* cell = html->PeekCell(column, row);
    return cell ? cell->fText : PMString();
}

// Without its ignorable characters, upper case, straight quotes.
PMString Comparable(PMString text)
{
    std::u16string kept;
    for (char16_t c : text.Units())
        if (!UnicodeClass::IsIgnoredCharacter(c)) kept += c;
    PMString out = Untranslatable(PMString(WideString(kept)).GetUTF8String().c_str());
    TBStringUtils::ReplaceSmartQuotes(out);
    out.ToUpper();
    return out;
}

// Takes its argument by value because StripWhiteSpace edits in place; the caller's text keeps its
// white space.
PMString Stripped(PMString text)
{
    TBStringUtils::StripWhiteSpace(text);
    return text;
}

// Inserts `text` at the cell's start after emptying it; true also when the cell's text
// cannot be found.
bool PutText(ITableModel* table, const GridAddress& address, const PMString& text, ITBProductGroupWrapper* wrapper)
{
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!story) return false;
    int32 start = 0, length = 0;
    if (!TBTextUtils::GetTableCellStartLength(address, table, start, length)) return true;
    // One character less than the cell's length is deleted, so the last character of the cell's
    // range stays in the story.
    TBTextUtils::DeleteText(story.get(), start, length - 1);
    InterfacePtr<ITBTextStyler> styler(static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
    if (!styler) return true;
    ITBField* first = wrapper ? wrapper->GetNthSelectedField(0) : nullptr;
    // The styler gets its field definition, record and project from the first selected field.
    // Without a wrapper or a selected field it gets null for all three, and the text is still
    // inserted.
    const PMString name = first ? first->GetName() : PMString();
    int32 inserted = 0;
    styler->InsertText(first ? first->GetFieldDefinition() : nullptr, first ? wrapper->GetRecordForField(name) : nullptr,
                       story.get(), first ? wrapper->GetProjectForField(name) : nullptr, start, Stripped(text),
                       inserted, kTrue, kFalse);
    return true;
}

}  // namespace

// Only the data cell is reduced to its digits; the searched text is taken as it stands. A cell
// "A-12" gives "12", which is found in "Art. 12" but not in "1-2". The first matching row wins, so
// the order of the rows matters when one number is part of another.
int32 TBTablePopulationData::GetOrderNumberIndex(ITBHTMLTable* data, const PMString& text)
{
    for (int32 row = 0; row < data->GetRowCount(); ++row) {
        std::u16string digits;
        // Held for the loop: the units of a temporary would be gone before the first digit.
        const PMString cell = HTMLCellText(data, 0, row);
        for (char16_t c : cell.Units())
            if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER || u_charType(c) == U_LETTER_NUMBER ||
                u_charType(c) == U_OTHER_NUMBER)
                digits += c;
        // A row without digits (the names, the units, the footer) is no order number.
        if (!digits.empty() && text.Units().find(digits) != std::u16string::npos) return row;
    }
    return -1;
}

// Name and unit must both match, because features may share a name and differ only in unit. The
// unit is compared even when empty, so a feature without a unit is found only when the placed unit
// cell is empty too.
int32 TBTablePopulationData::GetFieldNameIndex(ITBHTMLTable* data, const PMString& name, const PMString& unit)
{
    const PMString wantedName = Comparable(name), wantedUnit = Comparable(unit);
    for (int32 column = 0; column < data->GetColCount(); ++column)
        if (Comparable(HTMLCellText(data, column, 0)) == wantedName && Comparable(HTMLCellText(data, column, 1)) == wantedUnit)
            return column;
    return -1;
}

// GetSourceXML and ApplyXSL take their input from the object's HTML table settings, so this sets
// source type 0 (the wrapper's records) and the sheet there first. The settings stay changed after
// the call: the sheet used last remains in fXSL.
bool TBTablePopulationData::GetFeatureTable(const PMString& sheet, ITBProductGroupWrapper* wrapper,
                                            ITBHTMLTable* data)
{
    fHTMLTableSettings.fSourceType = 0;
    fHTMLTableSettings.fXSL = sheet;
    PMString xml, html, error;
    if (GetSourceXML(wrapper, xml, error) != 0 || ApplyXSL(xml, html, error) != 0) {
        CAlert::ErrorAlert(error);
        return false;
    }
    data->PopTable(html, kTrue);
    InterfacePtr<ITBTextStyler> styler(static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
    // PeekCell is asked first so that GetCell is called only for cells that exist. Entities are
    // decoded here because names and order numbers are later compared with the plain text of the
    // placed table.
    for (int32 row = 0; styler && row < data->GetRowCount(); ++row)
        for (int32 column = 0; column < data->GetColCount(); ++column)
            if (data->PeekCell(column, row)) styler->DecodeEntities(data->GetCell(column, row).fText);
    return true;
}

bool TBTablePopulationData::SwopHeaders(const PMString& from, const PMString& to, ITableModel* table,
                                        ITBProductGroupWrapper* wrapper)
{
    // With the same sheet on both sides there is nothing to translate, and the table is left as it
    // is.
    if (from == to) return false;
    TBRefCountedPtr<TBHTMLTable> before(new TBHTMLTable, kTrue), after(new TBHTMLTable, kTrue),
        placed(new TBHTMLTable, kTrue);
    // A column found in the first table is used as the index into the second, so both languages
    // must list the product's features in the same order.
    GetFeatureTable(from, wrapper, before.get());
    GetFeatureTable(to, wrapper, after.get());
    // The placed table is read once, before any cell is written. The lookups below keep seeing the
    // old names and units while PutText changes the real table.
    placed->PopTable(table);
    // Which way the order numbers run: the side wins when both tests hold.
    int32 across = -1;
    for (int32 row = 0; across < 0 && row < placed->GetRowCount(); ++row)
        for (int32 column = 0; column < placed->GetColCount(); ++column) {
            if (!IsAnchor(table, GridAddress(row, column))) continue;
            // A match in column 0 means the order numbers run down the side, so names stand in row
            // 0 and units in row 1. A match in row 0 means they run across the top, with names in
            // column 0 and units in column 1.
            if (GetOrderNumberIndex(before.get(), HTMLCellText(placed.get(), 0, row)) >= 0) {
                across = 0;
                break;
            }
            if (GetOrderNumberIndex(before.get(), HTMLCellText(placed.get(), column, 0)) >= 0) {
                across = 1;
                break;
            }
        }
    // Without one known order number the direction cannot be told, and no header is touched.
    if (across < 0) return false;
    const int32 count = across ? placed->GetRowCount() : placed->GetColCount();
    for (int32 i = 0; i < count; ++i) {
        const GridAddress nameAt = across ? GridAddress(i, 0) : GridAddress(0, i);
        const GridAddress unitAt = across ? GridAddress(i, 1) : GridAddress(1, i);
        const int32 c = GetFieldNameIndex(before.get(), HTMLCellText(placed.get(), nameAt.Col(), nameAt.Row()),
                                          HTMLCellText(placed.get(), unitAt.Col(), unitAt.Row()));
        // A heading that is no feature of the old language, such as a caption the user typed,
        // keeps its text.
        if (c < 0) continue;
        PutText(table, nameAt, HTMLCellText(after.get(), c, 0), wrapper);
        PutText(table, unitAt, HTMLCellText(after.get(), c, 1), wrapper);
    }
    return true;
}

int32 TBTablePopulationData::UpdateTORVICK(const PMString& firstLanguage, const PMString& secondLanguage,
                                           ITableModel* table, ITBProductGroupWrapper* wrapper)
{
    return UpdateTORVICK2(FeatureSheet(firstLanguage), FeatureSheet(secondLanguage), table, wrapper);
}

// Returns kTrue when the table was gone through and kFalse without a table or its story. This
// differs from GetSourceXML and ApplyXSL, where 0 means success.
int32 TBTablePopulationData::UpdateTORVICK2(const PMString& from, const PMString& to, ITableModel* table,
                                            ITBProductGroupWrapper* wrapper)
{
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(PMString("0x53500kTBAutoPickupActionTextKey"));
    if (!table) return kFalse;
    // The headers must be translated first: the values below are looked up by name and unit in the
    // new language's data, and a heading still in the old language would find no column there.
    SwopHeaders(from, to, table, wrapper);
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!story) return kFalse;
    TBRefCountedPtr<TBHTMLTable> data(new TBHTMLTable, kTrue), placed(new TBHTMLTable, kTrue);
    GetFeatureTable(to, wrapper, data.get());
    // Read again from the table, since SwopHeaders has just changed its headings.
    placed->PopTable(table);
    ITBField* first = wrapper ? wrapper->GetNthSelectedField(0) : nullptr;
    const PMString firstName = first ? first->GetName() : PMString();
    for (int32 row = 0; row < placed->GetRowCount(); ++row)
        for (int32 column = 0; column < placed->GetColCount(); ++column) {
            const GridAddress address(row, column);
            if (!IsAnchor(table, address)) continue;
            PMString name, unit;
            // The cell's own axes are tested, the top of its column first and then the start of
            // its row. For the cell in row 5, column 3 with the order number in row 0, name and
            // unit come from columns 0 and 1 of row 5; with the order number in column 0, they
            // come from rows 0 and 1 of column 3.
            int32 r = GetOrderNumberIndex(data.get(), HTMLCellText(placed.get(), column, 0));
            if (r >= 0) {
                name = HTMLCellText(placed.get(), 0, row);
                unit = HTMLCellText(placed.get(), 1, row);
            } else if ((r = GetOrderNumberIndex(data.get(), HTMLCellText(placed.get(), 0, row))) >= 0) {
                name = HTMLCellText(placed.get(), column, 0);
                unit = HTMLCellText(placed.get(), column, 1);
            } else {
                continue;
            }
            const int32 c = GetFieldNameIndex(data.get(), name, unit);
            // Column 0 of the data holds the order numbers themselves, the key of the whole
            // lookup. They are left alone, as are cells whose heading is unknown (-1).
            if (c <= 0) continue;
            PMString text = HTMLCellText(data.get(), c, r);
            ITBHTMLTable::Cell& cell = placed->GetCell(column, row);
            cell.fText = text;
            int32 start = 0, length = 0;
            if (!TBTextUtils::GetTableCellStartLength(address, table, start, length)) continue;
            TBTextUtils::DeleteText(story.get(), start, length - 1);
            // The old text is already deleted here, so a value that merely repeats the feature's
            // name leaves the cell empty.
            if (Stripped(text) == Stripped(name)) continue;
            cell.fText = Stripped(text);
            // The formatting gets the cell of the local copy, and PutText then writes the text
            // that cell holds afterwards. The last argument is the row in the data, not the row in
            // the placed table.
            placed->ApplyCellFormattingOptions(first ? wrapper->GetProjectForField(firstName) : nullptr,
                                               first ? wrapper->GetRecordForField(firstName) : nullptr,
                                               first ? first->GetFieldDefinition() : nullptr, table, address, cell, r);
            PutText(table, address, cell.fText, wrapper);
        }
    // Reached only when the whole grid has been walked; the early returns above leave without it.
    sequence.SetState(0);
    return kTrue;
}
