// The HTML table written out for other programs.

#include "TBHTMLTable.h"

#include "../providers/TBDataProviderHelper.h"

#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBLogFile.h"
#include "ITBTabularData.h"
#include "ITBXMLNode.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

PMString ExportFailed()
{
    PMString text("0x53500kTBFailedToExportStringKey");
    text.Translate();
    return text;
}

// The text as UTF-8 with every double quote doubled; an unpaired surrogate becomes U+FFFD.
void AppendQuotedUTF8(const std::u16string& units, std::string& out)
{
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            if (c == '"') out += '"';
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

}  // namespace

bool16 TBHTMLTable::ExportToCSV(const PMString& path, PMString& error)
{
    const int32 rows = GetRowCount();
    const int32 columns = GetColCount();
    if (rows == 0 && columns == 0) {
        error = ExportFailed();
        return kFalse;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns + 1) * 16);
    for (int32 r = 0; r < rows; ++r) {
        const TBHTMLTableRow* row = fRows.GetAt(static_cast<uint32>(r));
        const int32 held = row ? row->GetCellCount() : 0;
        for (int32 c = 0; c < columns; ++c) {
            if (c > 0) bytes += ',';
            const Cell* cell = c < held ? &row->fCells[static_cast<size_t>(c)] : nullptr;
            if (!cell || cell->fText.IsEmpty()) continue;
            bytes += '"';
            AppendQuotedUTF8(cell->fText.Units(), bytes);
            bytes += '"';
        }
        bytes += "\r\n";
    }
    IDFile file;
    if (!FileUtils::PMStringToIDFile(path, file) || file.IsEmpty()) {
        error = ExportFailed();
        return kFalse;
    }
    std::ofstream out(file.GetPath(), std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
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
    for (int32 r = 0; r < GetRowCount(); ++r) {
        bool entry = false;
        for (int32 c = 0; c < GetColCount(); ++c) {
            const Cell* cell = PeekCell(c, r);
            if (!cell || cell->fHeader) continue;
            if (!entry) {
                if (!report->NewEntry(nullptr)) return kFalse;
                entry = true;
            }
            PMString key;
            GetHeaderRowColumnData(c, key);
            ITBXMLNode* pair = report->AppendToEntry(key, cell->fText);
            if (pair && !cell->fStyleName.IsEmpty()) report->SetAttribute(Untranslatable("style"), cell->fStyleName, pair);
        }
    }
    return report->WriteToWorkspaceReportsFolder(name);
}

bool16 TBHTMLTable::ExportToExcel(const PMString& path, PMString& error)
{
    error.Clear();
    ClassID providerClass;
    InterfacePtr<ITBDataProvider> provider;
    if (TBDataProviderHelper::GetDataProviderClassID(PMString("Excel", PMString::kDontTranslateDuringCall), providerClass))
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
    if (provider->ExportTabularData(file, data.get(), error)) return kTrue;
    if (error.IsEmpty()) error = ExportFailed();
    return kFalse;
}
