#include "TBHTMLTable.h"

#include "TBStringUtils.h"

#include "objectmodel/IPMUnknown.h"

#include <algorithm>
#include <string>

namespace {

using Text = std::u16string;

char16_t Lower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

Text LowerCopy(const Text& text)
{
    Text out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// One tag of the markup: its lower-case name, whether it closes, and where it lies.
struct Tag {
    Text fName;
    bool fClosing = false;
    size_t fStart = 0;
    size_t fEnd = 0;   // one past the ">"
    Text fAttributes;  // lower-cased, as written between the name and the ">"
};

bool NextTag(const Text& lower, size_t from, Tag& tag)
{
    size_t at = lower.find(u'<', from);
    while (at != Text::npos) {
        size_t i = at + 1;
        bool closing = i < lower.size() && lower[i] == u'/';
        if (closing) ++i;
        size_t nameEnd = i;
        while (nameEnd < lower.size() && ((lower[nameEnd] >= u'a' && lower[nameEnd] <= u'z') ||
                                          (lower[nameEnd] >= u'0' && lower[nameEnd] <= u'9')))
            ++nameEnd;
        const size_t close = lower.find(u'>', nameEnd);
        if (close == Text::npos) return false;
        if (nameEnd > i) {
            tag.fName = lower.substr(i, nameEnd - i);
            tag.fClosing = closing;
            tag.fStart = at;
            tag.fEnd = close + 1;
            tag.fAttributes = lower.substr(nameEnd, close - nameEnd);
            return true;
        }
        at = lower.find(u'<', at + 1);
    }
    return false;
}

// The number given to `name` in the attributes, or 1.
int32 SpanAttribute(const Text& attributes, const Text& name)
{
    size_t at = attributes.find(name);
    while (at != Text::npos) {
        size_t i = at + name.size();
        while (i < attributes.size() && IsSpace(attributes[i])) ++i;
        if (i < attributes.size() && attributes[i] == u'=') {
            ++i;
            while (i < attributes.size() && (IsSpace(attributes[i]) || attributes[i] == u'"' || attributes[i] == u'\''))
                ++i;
            int32 value = 0;
            bool any = false;
            while (i < attributes.size() && attributes[i] >= u'0' && attributes[i] <= u'9' && value < 10000) {
                value = value * 10 + (attributes[i] - u'0');
                any = true;
                ++i;
            }
            return any && value > 0 ? value : 1;
        }
        at = attributes.find(name, at + 1);
    }
    return 1;
}

// The value given to `name` in the (lower-cased) attributes, quoted or bare; empty when none.
Text TextAttribute(const Text& attributes, const Text& name)
{
    for (size_t at = attributes.find(name); at != Text::npos; at = attributes.find(name, at + 1)) {
        size_t i = at + name.size();
        while (i < attributes.size() && IsSpace(attributes[i])) ++i;
        if (i >= attributes.size() || attributes[i] != u'=') continue;
        ++i;
        while (i < attributes.size() && IsSpace(attributes[i])) ++i;
        const char16_t quote = i < attributes.size() && (attributes[i] == u'"' || attributes[i] == u'\'') ? attributes[i] : 0;
        if (quote) ++i;
        size_t end = i;
        while (end < attributes.size() && (quote ? attributes[end] != quote : !IsSpace(attributes[end]) && attributes[end] != u'>'))
            ++end;
        return attributes.substr(i, end - i);
    }
    return Text();
}

void AppendCodePoint(Text& out, uint32 cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// The text of a cell's markup: tags left out, the common character references decoded,
// white space runs made one blank and trimmed.
Text CellText(const Text& markup)
{
    Text plain;
    for (size_t i = 0; i < markup.size(); ++i) {
        const char16_t c = markup[i];
        if (c == u'<') {
            const size_t close = markup.find(u'>', i);
            if (close == Text::npos) break;
            i = close;
            plain.push_back(u' ');
            continue;
        }
        if (c == u'&') {
            const size_t semi = markup.find(u';', i);
            if (semi != Text::npos && semi - i <= 10) {
                const Text name = markup.substr(i + 1, semi - i - 1);
                uint32 cp = 0;
                if (name == u"amp")
                    cp = u'&';
                else if (name == u"lt")
                    cp = u'<';
                else if (name == u"gt")
                    cp = u'>';
                else if (name == u"quot")
                    cp = u'"';
                else if (name == u"apos")
                    cp = u'\'';
                else if (name == u"nbsp")
                    cp = 0xA0;
                else if (name.size() > 1 && name[0] == u'#') {
                    const bool hex = name[1] == u'x' || name[1] == u'X';
                    for (size_t k = hex ? 2 : 1; k < name.size() && cp < 0x110000; ++k) {
                        const char16_t d = Lower(name[k]);
                        if (d >= u'0' && d <= u'9')
                            cp = cp * (hex ? 16 : 10) + (d - u'0');
                        else if (hex && d >= u'a' && d <= u'f')
                            cp = cp * 16 + (d - u'a' + 10);
                        else {
                            cp = 0;
                            break;
                        }
                    }
                    if (cp >= 0x110000 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0;
                }
                if (cp != 0) {
                    AppendCodePoint(plain, cp);
                    i = semi;
                    continue;
                }
            }
        }
        plain.push_back(IsSpace(c) ? u' ' : c);
    }
    Text out;
    for (char16_t c : plain) {
        if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == u' ') out.pop_back();
    return out;
}

}  // namespace

TBHTMLTable::~TBHTMLTable()
{
    SetAttachedObject(nullptr);
}

ITBHTMLTable::Cell& TBHTMLTable::GetCell(int32 column, int32 row)
{
    const size_t r = static_cast<size_t>(std::max(row, 0));
    const size_t c = static_cast<size_t>(std::max(column, 0));
    if (fRows.size() <= r) fRows.resize(r + 1);
    std::vector<Cell>& cells = fRows[r];
    if (cells.size() <= c) cells.resize(c + 1);
    return cells[c];
}

const ITBHTMLTable::Cell* TBHTMLTable::PeekCell(int32 column, int32 row) const
{
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= fRows.size()) return nullptr;
    const std::vector<Cell>& cells = fRows[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < cells.size() ? &cells[static_cast<size_t>(column)] : nullptr;
}

void TBHTMLTable::AddRowsThrough(int32 row)
{
    if (row >= 0 && fRows.size() <= static_cast<size_t>(row)) fRows.resize(static_cast<size_t>(row) + 1);
}

int32 TBHTMLTable::GetColCount() const
{
    int32 columns = 0;
    for (const std::vector<Cell>& cells : fRows) {
        if (cells.empty()) continue;
        // A covered last cell (span 0) still takes its column.
        const int32 width = static_cast<int32>(cells.size()) + std::max(cells.back().fColSpan, 1) - 1;
        columns = std::max(columns, width);
    }
    return columns;
}

void TBHTMLTable::SetAttachedObject(IPMUnknown* object)
{
    if (object == fAttachedObject) return;
    if (object) object->AddRef();
    if (fAttachedObject) fAttachedObject->Release();
    fAttachedObject = object;
}

void TBHTMLTable::SetGridLimits(int32 rows, int32 columns)
{
    fMaxRows = std::max(rows, 1);
    fMaxColumns = std::max(columns, 1);
}

bool16 TBHTMLTable::PopTable(PMString& markup, int16)
{
    fCut = false;
    const Text& source = markup.Units();
    const Text lower = LowerCopy(source);
    Tag tag;
    size_t from = 0;
    while (NextTag(lower, from, tag) && !(tag.fName == u"table" && !tag.fClosing)) from = tag.fEnd;
    if (tag.fName != u"table" || tag.fClosing) return kFalse;

    const size_t tableStart = tag.fStart;
    size_t tableEnd = source.size();
    int depth = 1;
    enum { kBody, kHead, kFoot } section = kBody;
    int32 row = -1;
    std::vector<std::vector<bool>> occupied;
    Cell* open = nullptr;
    size_t contentStart = 0;

    auto closeCell = [&](size_t at) {
        if (!open) return;
        open->fText = PMString(CellText(source.substr(contentStart, at - contentStart)));
        open = nullptr;
    };
    auto occupy = [&](int32 r, int32 c) {
        if (occupied.size() <= static_cast<size_t>(r)) occupied.resize(static_cast<size_t>(r) + 1);
        auto& cells = occupied[static_cast<size_t>(r)];
        if (cells.size() <= static_cast<size_t>(c)) cells.resize(static_cast<size_t>(c) + 1, false);
        cells[static_cast<size_t>(c)] = true;
    };
    auto isOccupied = [&](int32 r, int32 c) {
        return static_cast<size_t>(r) < occupied.size() &&
               static_cast<size_t>(c) < occupied[static_cast<size_t>(r)].size() &&
               occupied[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };

    from = tag.fEnd;
    while (NextTag(lower, from, tag)) {
        from = tag.fEnd;
        if (tag.fName == u"table") {
            depth += tag.fClosing ? -1 : 1;
            if (depth == 0) {
                closeCell(tag.fStart);
                tableEnd = tag.fEnd;
                break;
            }
            continue;
        }
        // Tags of a table nested in a cell are that cell's content.
        if (depth > 1) continue;
        const Text& name = tag.fName;
        if (name == u"thead" || name == u"tbody" || name == u"tfoot") {
            closeCell(tag.fStart);
            section = tag.fClosing ? kBody : (name == u"thead" ? kHead : name == u"tfoot" ? kFoot : kBody);
        } else if (name == u"tr") {
            closeCell(tag.fStart);
            if (!tag.fClosing) ++row;
        } else if (name == u"td" || name == u"th" || name == u"tf") {
            closeCell(tag.fStart);
            if (tag.fClosing) continue;
            if (row < 0) row = 0;
            int32 column = 0;
            while (isOccupied(row, column)) ++column;
            // A cell past the limits is left out; a span reaching past them ends at them.
            if (row >= fMaxRows || column >= fMaxColumns) {
                fCut = true;
                continue;
            }
            int32 colSpan = SpanAttribute(tag.fAttributes, u"colspan");
            int32 rowSpan = SpanAttribute(tag.fAttributes, u"rowspan");
            if (colSpan > fMaxColumns - column || rowSpan > fMaxRows - row) {
                fCut = true;
                colSpan = std::min(colSpan, fMaxColumns - column);
                rowSpan = std::min(rowSpan, fMaxRows - row);
            }
            for (int32 r = row; r < row + rowSpan; ++r) {
                for (int32 c = column; c < column + colSpan; ++c) {
                    occupy(r, c);
                    if (r == row && c == column) continue;
                    Cell& covered = GetCell(c, r);
                    covered.fColSpan = c == column ? 1 : 0;
                    covered.fRowSpan = r == row ? 1 : 0;
                }
            }
            open = &GetCell(column, row);
            open->fColSpan = colSpan;
            open->fRowSpan = rowSpan;
            if (TextAttribute(tag.fAttributes, u"delete") == u"ifempty") open->fDeleteMode = Cell::kDeleteIfEmpty;
            open->fHeader = (name == u"th" || section == kHead) ? kTrue : kFalse;
            open->fFooter = (name == u"tf" || section == kFoot) ? kTrue : kFalse;
            contentStart = tag.fEnd;
        }
    }
    if (depth != 0) closeCell(source.size());
    markup.Units().erase(tableStart, tableEnd - tableStart);
    return kTrue;
}

void TBHTMLTable::RemoveEmptyColumnsIfFlagged()
{
    // A column goes when its first cell asks for it and no body or footer cell has text.
    for (int32 column = GetColCount() - 1; column >= 0; --column) {
        const Cell* first = PeekCell(column, 0);
        if (!first || first->fDeleteMode != Cell::kDeleteIfEmpty) continue;
        bool empty = true;
        for (int32 row = 0; row < GetRowCount() && empty; ++row) {
            const Cell* cell = PeekCell(column, row);
            if (!cell || cell->fHeader) continue;
            PMString text(cell->fText);
            TBStringUtils::StripWhiteSpace(text);
            empty = text.IsEmpty();
        }
        if (!empty) continue;
        for (auto& cells : fRows)
            if (static_cast<size_t>(column) < cells.size()) cells.erase(cells.begin() + column);
    }
}
