// The HTML table written out for other programs.

#include "TBHTMLTable.h"

#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"

#include <fstream>
#include <string>

namespace {

PMString ExportFailed()
{
    PMString text("0x53500kTBFailedToExportStringKey");
    text.Translate();
    return text;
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
    for (int32 r = 0; r < rows; ++r) {
        for (int32 c = 0; c < columns; ++c) {
            if (c > 0) bytes += ',';
            const Cell* cell = PeekCell(c, r);
            if (!cell || cell->fText.IsEmpty()) continue;
            bytes += '"';
            for (char ch : cell->fText.GetUTF8String()) {
                if (ch == '"') bytes += '"';
                bytes += ch;
            }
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
