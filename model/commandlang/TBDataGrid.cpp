/*
 * Collects texts into a grid and turns the grid into table markup. Serialize walks the cells row
 * by row and drives a writer, lending it a stream or a text for that one call. The HTML writer
 * sends tags unescaped and cell texts escaped to the same XML stream, whose UTF-8 bytes are then
 * decoded into the result.
 */
#include "TBDataGrid.h"

#include "TBStringUtils.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfacePtr.h"

#include <memory>

// On an empty grid, Cell(2, 1) makes rows 0 and 1, gives row 1 three cells and sets the column
// count to 3; row 0 stays without cells until one is asked for.
PMString& TBDataGrid::Cell(int32 column, int32 row)
{
    while (RowCount() <= row) {
        fRows.emplace_back();
        fRows.back().reserve(static_cast<size_t>(fColumnCount));
    }
    K2Vector<PMString>& cells = fRows[static_cast<size_t>(row)];
    while (static_cast<int32>(cells.size()) <= column) cells.emplace_back();
    if (fColumnCount < column + 1) fColumnCount = column + 1;
    return cells[static_cast<size_t>(column)];
}

bool16 TBDataGrid::Serialize(PMString& out, Writer* writer)
{
    out.clear();
    InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
    if (!bytes || !writer) return kFalse;
    InterfacePtr<IXMLOutStream> xml(XMLStreamUtils::CreateXMLOutStream(bytes.get(), IXMLOutStream::kUTF8, kFalse));
    if (!xml) return kFalse;

    PMString text;
    if (writer->WritesToStream())
        writer->fStream = xml.get();
    else if (writer->WritesToString())
        writer->fString = &text;

    writer->BeginTable();
    for (int32 row = 0; row < RowCount(); ++row) {
        writer->BeginRow();
        // The column stays below fColumnCount, so Cell may pad a short row here but cannot widen
        // the grid during the walk.
        for (int32 column = 0; column < fColumnCount; ++column) writer->Column(column, WideString(Cell(column, row)));
        writer->EndRow();
    }
    writer->EndTable();
    xml->Close();
    // The stream and the text end with this call while the writer lives on, so it must not keep
    // pointers to them.
    writer->fStream = nullptr;
    writer->fString = nullptr;

    const std::vector<uint8>& written = bytes->GetBytes();
    if (writer->WritesToStream()) {
        if (written.empty()) return kFalse;
        std::unique_ptr<PMString> decoded(TBStringUtils::ConvertUTF8ToPMString(written.data(), written.size()));
        if (!decoded) return kFalse;
        out = *decoded;
    } else if (writer->WritesToString()) {
        out = text;
    }
    out.SetTranslatable(kFalse);
    return kTrue;
}

void HTMLWriter::Markup(const char* markup, bool16 lineEndAfter)
{
    if (fStream) fStream->Write(WideString(markup), lineEndAfter, kFalse, kTrue);
}

void HTMLWriter::Text(const WideString& text)
{
    // An empty cell still gets its pair of tags from Column, with nothing between them.
    if (fStream && !text.empty()) fStream->Write(text, kFalse, kTrue, kTrue);
}

void HTMLWriter::BeginTable()
{
    Markup("<table>", kTrue);
}

void HTMLWriter::EndTable()
{
    Markup("</table>", kFalse);
}

void HTMLWriter::Headers(const K2Vector<WideString>& headers)
{
    BeginRow();
    for (const WideString& header : headers) {
        Markup("<th>", kFalse);
        Text(header);
        Markup("</th>", kTrue);
    }
    EndRow();
}

void HTMLWriter::BeginRow()
{
    Markup("<tr>", kFalse);
}

void HTMLWriter::EndRow()
{
    Markup("</tr>", kTrue);
}

void HTMLWriter::Column(int32 /*index*/, const WideString& text)
{
    Markup("<td>", kFalse);
    Text(text);
    Markup("</td>", kFalse);
}
