// The HTML table written out for other programs.

#include "TBHTMLTable.h"

#include "TBDataProviderHelper.h"

#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBLogFile.h"
#include "ITBTabularData.h"
#include "ITBXMLNode.h"
#include "TBRefCountedPtr.h"
#include "TBTextStyler.h"
#include "TBUntranslatable.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

PMString ExportFailed()
{
    PMString text("0x53500kTBFailedToExportStringKey");
    text.Translate();
    return text;
}

// Writes the text as UTF-8 with every double quote doubled at `out`, which has room for
// three bytes per unit; an unpaired surrogate becomes U+FFFD. Answers the end.
char* WriteQuotedUTF8(std::u16string_view units, char* out)
{
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            if (c == '"') *out++ = '"';
            *out++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsExportedWhite(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Whether the tag starting at `at` (after its "<") is a line break.
bool IsExportedLineBreak(std::u16string_view units, size_t at)
{
    if (at < units.size() && units[at] == u'/') ++at;
    if (at + 2 > units.size() || (units[at] != u'b' && units[at] != u'B') ||
        (units[at + 1] != u'r' && units[at + 1] != u'R'))
        return false;
    return at + 2 == units.size() || units[at + 2] == u'>' || units[at + 2] == u'/' || IsExportedWhite(units[at + 2]);
}

// What a cell read from markup shows: its tags left out (a line break tag gives a line
// feed), character references decoded, white space at either end trimmed. Markup that is
// not a tag ("a < b" or a "<" never closed) stays as written.
PMString ExportedCellText(const PMString& markup)
{
    const std::u16string& units = markup.Units();
    if (units.find_first_of(u"<&") == std::u16string::npos) return markup;
    std::u16string text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const char16_t next = i + 1 < units.size() ? units[i + 1] : u'\0';
        const bool opensTag = c == u'<' && (next == u'/' || next == u'!' || (next < 0x80 && std::isalpha(next)));
        const size_t close = opensTag ? units.find(u'>', i) : std::u16string::npos;
        if (close == std::u16string::npos) {
            text.push_back(c);
            continue;
        }
        if (IsExportedLineBreak(units, i + 1)) text.push_back(u'\n');
        i = close;
    }
    PMString plain(std::move(text));
    TBTextStyler::DecodeReferences(plain);
    std::u16string& out = plain.Units();
    size_t first = 0;
    while (first < out.size() && IsExportedWhite(out[first])) ++first;
    size_t last = out.size();
    while (last > first && IsExportedWhite(out[last - 1])) --last;
    out = out.substr(first, last - first);
    return plain;
}

}  // namespace

bool16 TBHTMLTable::ExportToCSV(const PMString& path, PMString& error)
{
    // Rows, cells and texts lie in blocks of their own all over the heap. Writing row by row
    // waited for each in turn, which took most of an export's time; gathering where the texts
    // are first lets the loads of many rows overlap, and the writing then asks for each
    // text's units a little before it gets to them.
    const int32 rows = GetRowCount();
    std::vector<std::u16string_view> texts;
    texts.reserve(static_cast<size_t>(rows) * 2);
    std::vector<size_t> rowEnds(static_cast<size_t>(rows));
    // The texts of cells that hold markup, as they show.
    std::deque<PMString> converted;
    int32 columns = 0;
    size_t room = 0;
    constexpr int32 kRowsAhead = 8;
    for (int32 r = 0; r < rows; ++r) {
        // The row object two steps on, and the cells of the one a step on, whose row object
        // the step before asked for.
        if (r + 2 * kRowsAhead < rows)
            __builtin_prefetch(&fRows.GetAt(static_cast<uint32>(r + 2 * kRowsAhead))->GetCells());
        if (r + kRowsAhead < rows) {
            const TBHTMLTableRow* ahead = fRows.GetAt(static_cast<uint32>(r + kRowsAhead));
            for (const Cell& cell : ahead->GetCells()) __builtin_prefetch(&cell.fText);
            // The row's width reads its last cell's span, further into the cell.
            if (!ahead->GetCells().empty()) __builtin_prefetch(&ahead->GetCells().back().fColSpan);
        }
        const TBHTMLTableRow* row = fRows.GetAt(static_cast<uint32>(r));
        for (const Cell& cell : row->GetCells()) {
            const std::u16string& units = cell.fText.Units();
            if (units.find_first_of(u"<&") == std::u16string::npos) {
                texts.push_back(units);
            } else {
                // Stable addresses for the views: a deque never moves what it holds.
                converted.push_back(ExportedCellText(cell.fText));
                texts.push_back(converted.back().Units());
            }
            room += texts.back().size() * 3 + 2;
        }
        rowEnds[static_cast<size_t>(r)] = texts.size();
        columns = std::max(columns, row->GetWidth());
    }
    if (rows == 0 && columns == 0) {
        error = ExportFailed();
        return kFalse;
    }
    room += static_cast<size_t>(rows) * (static_cast<size_t>(columns) + 2);
    const std::unique_ptr<char[]> bytes(new char[room]);
    char* out = bytes.get();
    constexpr size_t kAhead = 16;
    size_t t = 0;
    for (size_t r = 0; r < rowEnds.size(); ++r) {
        const size_t first = t;
        for (; t < rowEnds[r]; ++t) {
            if (t + kAhead < texts.size()) __builtin_prefetch(texts[t + kAhead].data());
            if (t > first) *out++ = ',';
            if (texts[t].empty()) continue;
            *out++ = '"';
            out = WriteQuotedUTF8(texts[t], out);
            *out++ = '"';
        }
        // Short rows are filled up to the table's width with empty cells.
        for (size_t c = t - first; c < static_cast<size_t>(columns); ++c)
            if (c > 0) *out++ = ',';
        *out++ = '\r';
        *out++ = '\n';
    }
    IDFile file;
    if (!FileUtils::PMStringToIDFile(path, file) || file.IsEmpty()) {
        error = ExportFailed();
        return kFalse;
    }
    // An earlier export of the same name stays whole until this one is: a full disk half-way
    // would otherwise leave neither.
    const size_t size = static_cast<size_t>(out - bytes.get());
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    bool written = stream != nullptr;
    for (size_t done = 0; written && done < size;) {
        const int32 part = static_cast<int32>(std::min<size_t>(size - done, 1u << 30));
        written = stream->XferBytes(bytes.get() + done, part) == part &&
                  stream->GetStreamState() != IPMStream::kStreamStateFailure;
        done += static_cast<size_t>(part);
    }
    if (!written || replacer.Commit() != kSuccess) {
        error = ExportFailed();
        return kFalse;
    }
    return kTrue;
}

bool16 TBHTMLTable::ExportToXML(const PMString& name)
{
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBLogFile> report(factory ? factory->NewLogFile(Untranslatable(name)) : nullptr);
    if (!report) return kFalse;
    // The width once (it walks every row) and the keys once, straight from the first row:
    // asking for each column's header would walk the rows again per column.
    const int32 columns = GetColCount();
    std::vector<PMString> keys(static_cast<size_t>(columns));
    for (int32 c = 0; c < columns; ++c) {
        const Cell* header = PeekCell(c, 0);
        PMString key("cell");
        key.AppendNumber(c + 1);
        keys[static_cast<size_t>(c)] = header && header->fHeader ? ExportedCellText(header->fText) : key;
    }
    const int32 rows = GetRowCount();
    for (int32 r = 0; r < rows; ++r) {
        bool entry = false;
        for (int32 c = 0; c < columns; ++c) {
            const Cell* cell = PeekCell(c, r);
            if (!cell || cell->fHeader) continue;
            if (!entry) {
                if (!report->NewEntry(nullptr)) return kFalse;
                entry = true;
            }
            ITBXMLNode* pair = report->AppendToEntry(keys[static_cast<size_t>(c)], ExportedCellText(cell->fText));
            if (pair && !cell->fStyleName.IsEmpty())
                report->SetAttribute(Untranslatable("style"), cell->fStyleName, pair);
        }
    }
    return report->WriteToWorkspaceReportsFolder(name);
}

bool16 TBHTMLTable::ExportToExcel(const PMString& path, PMString& error)
{
    error.Clear();
    ClassID providerClass;
    InterfacePtr<ITBDataProvider> provider;
    if (TBDataProviderHelper::GetDataProviderClassID(PMString("Excel", PMString::kDontTranslateDuringCall),
                                                     providerClass))
        provider.reset(static_cast<ITBDataProvider*>(CreateObject(providerClass, IID_ITBDATAPROVIDER)));
    Utils<ITBClassFactory> factory;
    // New objects of the factory come without a reference; this one is the first.
    TBRefCountedPtr<ITBTabularData> data(provider && factory ? factory->NewTabularData() : nullptr, kTrue);
    IDFile file;
    if (!data || !FileUtils::PMStringToIDFile(path, file) || file.IsEmpty()) {
        error = ExportFailed();
        return kFalse;
    }
    data->IngestTable(this);
    // The workbook holds what the cells show, not their markup.
    const int32 rows = GetRowCount();
    const int32 columns = GetColCount();
    for (int32 r = 0; r < rows; ++r)
        for (int32 c = 0; c < columns; ++c) {
            const Cell* cell = PeekCell(c, r);
            ITBTabularData::ICell* exported = cell ? data->GetCell(r, c) : nullptr;
            if (exported && cell->fText.Units().find_first_of(u"<&") != std::u16string::npos)
                exported->SetData(ExportedCellText(cell->fText));
        }
    if (provider->ExportTabularData(file, data.get(), error)) return kTrue;
    if (error.IsEmpty()) error = ExportFailed();
    return kFalse;
}
