// Any bytes given as a workbook are read or refused without a crash, within the part limit,
// and a sheet that was read has rows no longer than the format allows.

#include "TBWorkbookReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader opens files: the input goes into one of this process's own.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("workbookfuzz-" + std::to_string(getpid()) + ".xlsx");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TBWorkbookReader::Rows rows;
    std::string error;
    if (TBWorkbookReader::ReadFirstSheet(file, rows, error, 1 << 20)) {
        if (rows.size() > 1048576) std::abort();
        for (const auto& row : rows)
            if (row.size() > 16384) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    std::filesystem::remove(file);
    return 0;
}
