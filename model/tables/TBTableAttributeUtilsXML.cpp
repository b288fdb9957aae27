// TBTableAttributeUtils: the option XML of graphic cells. A graphic cell has no text to carry
// an attribute character, so each of its records (row, column, cell) is one XML document in
// its script label under "TBRow", "TBColumn" or "TBCell"; setting one option rewrites the
// whole record.

#include "TBTableAttributeUtils.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBXMLClassMapper.h"
#include "TBXMLHelpers.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"

#include <string>

namespace {

// GenerateXML writes these element names and ReadRecord asks for them again. Labels already stored
// would still carry the old name after a change here.
constexpr const char* kRowElement = "RowAttributes";
constexpr const char* kColumnElement = "ColumnAttributes";
constexpr const char* kCellElement = "CellAttributes";

PMString XMLName(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Reads the record from the parser's option document; false when the document is not one.
template <typename Record>
bool16 ReadRecord(ITBXMLParser* parser, const char* elementName, Record& record)
{
    // Fills the record in place, so after kFalse it may already hold some of the values read. Only
    // a rule violation becomes kFalse; other exceptions pass through to the caller.
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, XMLName(elementName), ITBXMLClassMapper::eRead), kTrue);
        if (!mapper) return kFalse;
        record.ReadWriteXML(mapper.get());
    } catch (const TBXMLClassMapper::RuleViolationException&) {
        return kFalse;
    }
    return kTrue;
}

}  // namespace

bool16 TBTableAttributeUtils::UsingNewAttributeStorage(ITableModel* table, const GridAddress& cell)
{
    // A null table counts as the other storage, so callers need no test of their own.
    return table && CellContentUtils::IsGraphicCell(table, cell) ? kTrue : kFalse;
}

// The record comes by value because ReadWriteXML serves both directions and needs an object it may
// change, while StoreRecord holds a const one. The mapper writes into the parser's document, so
// the text can be taken from the parser only afterwards. Without a parser the result is empty; an
// empty text after writing is an error.
template <typename Record>
PMString TBTableAttributeUtils::GenerateXML(Record record, const char* elementName)
{
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) return PMString();
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    TBRefCountedPtr<ITBXMLClassMapper> mapper(
        factory->NewXMLClassMapper(parser.get(), XMLName(elementName), ITBXMLClassMapper::eWrite), kTrue);
    if (!mapper) throw TBError(__FILE__, __LINE__);
    record.ReadWriteXML(mapper.get());
    PMString text = XMLDocumentText(parser.get());
    if (text.IsEmpty()) throw TBError(__FILE__, __LINE__);
    return text;
}

// The template's body stands in this source file, so other files can link only to the record types
// instantiated here. A new record type needs a line of its own.
template PMString TBTableAttributeUtils::GenerateXML<TBTableRowOptions>(TBTableRowOptions, const char*);
template PMString TBTableAttributeUtils::GenerateXML<TBTableColumnOptions>(TBTableColumnOptions, const char*);
template PMString TBTableAttributeUtils::GenerateXML<TBTableCellOptions>(TBTableCellOptions, const char*);

namespace {

// No XML could be made: storing the empty text would empty the cells' labels, so they keep
// what they hold.
template <typename Record>
void StoreRecord(TBTableAttributeUtils& utils, ITableModel* table, const GridArea& area, const PMString& key,
                 const Record& record, const char* elementName)
{
    const PMString xml = utils.GenerateXML(record, elementName);
    if (xml.IsEmpty()) return;
    utils.SetScriptLabel(table, area, key, xml);
}

}  // namespace

// Writes the same XML to the whole row, which lets a reader stop at the first graphic cell that
// has it. The overload taking a cell puts the row's record on that cell alone.
void TBTableAttributeUtils::SetNewRowAttributes(ITableModel* table, int32 row, TBTableRowOptions& record)
{
    StoreRecord(*this, table, GetRowGridArea(table, row), kRowScriptLabelKey, record, kRowElement);
}

void TBTableAttributeUtils::SetNewRowAttributes(ITableModel* table, const GridAddress& cell, TBTableRowOptions& record)
{
    StoreRecord(*this, table, GetCellGridArea(cell), kRowScriptLabelKey, record, kRowElement);
}

// As with rows, the whole column gets the record here, and the overload below writes to one cell.
void TBTableAttributeUtils::SetNewColumnAttributes(ITableModel* table, int32 column, TBTableColumnOptions& record)
{
    StoreRecord(*this, table, GetColumnGridArea(table, column), kColumnScriptLabelKey, record, kColumnElement);
}

void TBTableAttributeUtils::SetNewColumnAttributes(ITableModel* table, const GridAddress& cell,
                                                   TBTableColumnOptions& record)
{
    StoreRecord(*this, table, GetCellGridArea(cell), kColumnScriptLabelKey, record, kColumnElement);
}

void TBTableAttributeUtils::SetNewCellAttributes(ITableModel* table, const GridAddress& cell, TBTableCellOptions& record)
{
    StoreRecord(*this, table, GetCellGridArea(cell), kCellScriptLabelKey, record, kCellElement);
}

// Gives a parser holding the cell's record, as a reference the caller must release. Null stands
// for an empty label, a parser that could not be made and a text that does not parse alike.
ITBXMLParser* TBTableAttributeUtils::QueryNewXML(ITableModel* table, const GridAddress& cell, PMString key)
{
    const PMString label = TBTableUtils::GetCellScriptLabel(table, cell, key);
    if (label.IsEmpty()) return nullptr;
    const std::string bytes = LabelXMLBytes(label);
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) return nullptr;
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size())))
        return nullptr;
    return parser.forget();
}

// Returns the first record found in the area and does not compare it with those of other cells.
// Positions covered by a merged cell are passed over, and a cell without a usable record does not
// end the search.
ITBXMLParser* TBTableAttributeUtils::QueryNewXML(ITableModel* table, const GridArea& area, PMString key)
{
    if (!table) return nullptr;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    for (const GridAddress& cell : table->GetCellsInArea(area)) {
        if (spans && !spans->IsAnchor(cell)) continue;
        // Only graphic cells keep option XML: a text cell's label is not looked at.
        if (!UsingNewAttributeStorage(table, cell)) continue;
        if (ITBXMLParser* parser = QueryNewXML(table, cell, key)) return parser;
    }
    return nullptr;
}

namespace {

template <typename Record>
bool16 ReadNewAttributes(ITBXMLParser* parser, const char* elementName, Record& record)
{
    // Takes over the reference that QueryNewXML handed out, so the parser is released on every way
    // out.
    InterfacePtr<ITBXMLParser> held(parser);
    // No XML: the caller's record, its defaults, stands.
    if (!held) return kTrue;
    return ReadRecord(held.get(), elementName, record);
}

}  // namespace

bool16 TBTableAttributeUtils::GetNewRowAttributes(ITableModel* table, int32 row, TBTableRowOptions& record)
{
    // The search goes over the whole row, so the row's record is found even when its first cells
    // hold text.
    return ReadNewAttributes(QueryNewXML(table, GetRowGridArea(table, row), kRowScriptLabelKey), kRowElement, record);
}

bool16 TBTableAttributeUtils::GetNewRowAttributes(ITableModel* table, const GridAddress& cell, TBTableRowOptions& record)
{
    // Reads the label of the given cell directly, without the tests for merged and graphic cells
    // that the search over an area makes.
    return ReadNewAttributes(QueryNewXML(table, cell, kRowScriptLabelKey), kRowElement, record);
}

bool16 TBTableAttributeUtils::GetNewColumnAttributes(ITableModel* table, int32 column, TBTableColumnOptions& record)
{
    return ReadNewAttributes(QueryNewXML(table, GetColumnGridArea(table, column), kColumnScriptLabelKey),
                             kColumnElement, record);
}

bool16 TBTableAttributeUtils::GetNewColumnAttributes(ITableModel* table, const GridAddress& cell,
                                                     TBTableColumnOptions& record)
{
    // Like the row overload for one cell, this goes straight to the cell's label.
    return ReadNewAttributes(QueryNewXML(table, cell, kColumnScriptLabelKey), kColumnElement, record);
}

bool16 TBTableAttributeUtils::GetNewCellAttributes(ITableModel* table, const GridAddress& cell,
                                                   TBTableCellOptions& record)
{
    // Goes through the area search although it is one cell, so a text cell, or a position covered
    // by a merged one, leaves the caller's record as it was and gives kTrue.
    return ReadNewAttributes(QueryNewXML(table, GetCellGridArea(cell), kCellScriptLabelKey), kCellElement, record);
}
