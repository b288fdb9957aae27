#include "TBDataGrid.h"

PMString& TBDataGrid::Cell(int32 column, int32 row)
{
    if (row >= RowCount()) fRows.resize(static_cast<size_t>(row) + 1);
    if (column >= fColumns) fColumns = column + 1;
    std::vector<PMString>& cells = fRows[static_cast<size_t>(row)];
    if (column >= static_cast<int32>(cells.size())) cells.resize(static_cast<size_t>(column) + 1);
    return cells[static_cast<size_t>(column)];
}

PMString TBDataGrid::Serialize(Writer& writer) const
{
    PMString out;
    writer.TableStart(out);
    static const PMString kEmpty;
    for (const std::vector<PMString>& cells : fRows) {
        writer.RowStart(out);
        for (int32 column = 0; column < fColumns; ++column)
            writer.Column(out, column < static_cast<int32>(cells.size()) ? cells[static_cast<size_t>(column)] : kEmpty);
        writer.RowEnd(out);
    }
    writer.TableEnd(out);
    return out;
}

void HTMLWriter::TableStart(PMString& out)
{
    out.Append("<table>");
}

void HTMLWriter::TableEnd(PMString& out)
{
    out.Append("</table>");
}

void HTMLWriter::RowStart(PMString& out)
{
    out.Append("<tr>");
}

void HTMLWriter::RowEnd(PMString& out)
{
    out.Append("</tr>");
}

void HTMLWriter::Column(PMString& out, const PMString& content)
{
    out.Append("<td>");
    for (char16_t c : content.Units()) {
        switch (c) {
            case u'&':
                out.Append("&amp;");
                break;
            case u'<':
                out.Append("&lt;");
                break;
            case u'>':
                out.Append("&gt;");
                break;
            case u'"':
                out.Append("&quot;");
                break;
            default:
                out.AppendW(static_cast<textchar>(c));
        }
    }
    out.Append("</td>");
}
