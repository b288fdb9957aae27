// The tabular forms of a log document: its tree laid out as a grid in an HTML table model,
// which writes the comma-separated file itself or hands the grid to the spreadsheet provider.
//
// The heading entry is the first entry found directly inside a collection, collections taken
// depth first; its keys make row 0. Then every collection takes a row (its name, if any, in
// column 0) and every entry with children a row (one column per pair holding a value), in
// document order. Elements of other names, and whatever lies below an entry, take none.

#include "TBLogFile.h"

#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBXMLNode.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "objectmodel/Utils.h"

namespace {

enum StyleCode : int32 { kHeaderStyle = 1, kOutOfDateStyle = 2, kPlacedStyle = 3, kGroupStyle = 6 };

struct Grid {
    ITBHTMLTable* fTable;
    bool16 fStyled;
    int32 fWidth = 0;

    // A cell's text is markup to the table model, which writes what it shows: a value that
    // would read as a tag or a reference is escaped so that it shows as it was logged.
    void Put(int32 column, int32 row, const PMString& text)
    {
        fTable->AddRowsThrough(row);
        fTable->GetCell(column, row).fText = Escaped(text);
    }
    static PMString Escaped(const PMString& text)
    {
        const std::u16string& units = text.Units();
        if (units.find_first_of(u"<&") == std::u16string::npos) return text;
        std::u16string escaped;
        escaped.reserve(units.size() + 8);
        for (const char16_t c : units) {
            if (c == u'<')
                escaped += u"&lt;";
            else if (c == u'&')
                escaped += u"&amp;";
            else
                escaped.push_back(c);
        }
        return Untranslatable(PMString(std::move(escaped)));
    }
    void Style(int32 column, int32 row, int32 code)
    {
        if (!fStyled) return;
        fTable->AddRowsThrough(row);
        if (ITBCellFormattingOptions* options = fTable->GetCell(column, row).GetFormattingOptions())
            options->SetStyleCode(code);
    }
};

bool Named(const ITBXMLNode* node, const char* name)
{
    return node && node->GetName() == Untranslatable(name);
}

bool Attribute(const ITBXMLNode* node, const char* name, PMString& value)
{
    return node->GetAttributeValueByName(Untranslatable(name), value);
}

int32 Headers(ITBXMLNode* element, Grid& grid)
{
    int32 written = 0;
    for (int32 i = 0; i < element->NoOfChildren(); ++i) {
        ITBXMLNode* child = element->GetNthChild(i);
        if (Named(child, "logentries")) {
            written += Headers(child, grid);
            continue;
        }
        if (!Named(child, "entry")) continue;
        grid.fTable->AddRowsThrough(0);
        for (int32 d = 0; d < child->NoOfChildren(); ++d) grid.Style(d, 0, kHeaderStyle);
        int32 column = 0;
        for (int32 k = 0; k < child->NoOfChildren(); ++k) {
            PMString key;
            if (!Attribute(child->GetNthChild(k), "key", key)) continue;
            grid.Put(column++, 0, key);
            ++written;
        }
        return written;
    }
    return written;
}

int32 Pair(ITBXMLNode* pair, int32 row, int32& column, Grid& grid)
{
    PMString value;
    if (!Attribute(pair, "value", value)) return 0;
    grid.Put(column, row, value);
    PMString placed, state;
    if (Attribute(pair, "placecount", placed) && placed.GetAsNumber() > 0) grid.Style(column, row, kPlacedStyle);
    if (Attribute(pair, "docstate", state) && state == Untranslatable("outofdate"))
        grid.Style(column, row, kOutOfDateStyle);
    ++column;
    return 1;
}

int32 Node(ITBXMLNode* element, int32& row, int32& column, Grid& grid)
{
    int32 written = 0;
    if (Named(element, "logentries")) {
        column = 0;
        PMString name;
        if (Attribute(element, "name", name)) {
            grid.Put(0, row, name);
            for (int32 c = 0; c < grid.fWidth; ++c) grid.Style(c, row, kGroupStyle);
            ++written;
        }
        ++row;
        for (int32 i = 0; i < element->NoOfChildren(); ++i) written += Node(element->GetNthChild(i), row, column, grid);
    } else if (Named(element, "entry") && element->NoOfChildren() > 0) {
        column = 0;
        for (int32 i = 0; i < element->NoOfChildren(); ++i) written += Pair(element->GetNthChild(i), row, column, grid);
        ++row;
    }
    return written;
}

}  // namespace

bool16 TBLogFile::ConvertXMLRootToTBHTMLTable(ITBXMLNode* documentRoot, ITBHTMLTable* table, bool16 styled)
{
    ITBXMLNode* root =
        documentRoot && table ? documentRoot->GetUniqueChildNode(Untranslatable("tabrova"), kFalse) : nullptr;
    if (!root) return kFalse;
    Grid grid{table, styled};
    int32 written = 0, row = 0, column = 0;
    if (root->NoOfChildren() > 0) {
        written += Headers(root, grid);
        if (written > 0) row = 1;
        grid.fWidth = table->GetColCount();
        for (int32 i = 0; i < root->NoOfChildren(); ++i) written += Node(root->GetNthChild(i), row, column, grid);
    }
    return written > 0;
}

namespace {

// Makes the table hold the document's grid; false, with the message, when the document gives
// nothing to write.
bool FillGrid(ITBXMLParser* document, ITBHTMLTable* table, bool16 styled, PMString& error)
{
    if (table && document && TBLogFile::ConvertXMLRootToTBHTMLTable(document->GetRootNode(), table, styled))
        return true;
    error = PMString("0x53500kTBFailedToExportStringKey");
    error.Translate();
    return false;
}

ITBHTMLTable* NewTable()
{
    Utils<ITBClassFactory> factory;
    return factory ? factory->NewHTMLTable() : nullptr;
}

}  // namespace

bool16 TBLogFile::WriteCSV(const IDFile& file, PMString& error)
{
    TBRefCountedPtr<ITBHTMLTable> table(NewTable(), kTrue);
    return FillGrid(fDocument.get(), table.get(), kFalse, error) &&
           table->ExportToCSV(FileUtils::SysFileToPMString(file), error);
}

bool16 TBLogFile::WriteExcel(const IDFile& file, PMString& error)
{
    TBRefCountedPtr<ITBHTMLTable> table(NewTable(), kTrue);
    return FillGrid(fDocument.get(), table.get(), kTrue, error) &&
           table->ExportToExcel(FileUtils::SysFileToPMString(file), error);
}
