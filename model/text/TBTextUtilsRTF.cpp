// RTF field content to plain text through the host's importer, rolled back afterwards.

#include "TBAbortableCmdSequenceContext.h"
#include "TBTextUtils.h"

#include "ITBCommands.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// A file of this conversion's own, removed when the conversion ends, so that no call reads
// another's RTF and nothing stays behind.
class TemporaryRtfFile {
public:
    TemporaryRtfFile()
    {
        static std::atomic<uint32> counter{0};
        IDFile folder;
        if (!FileUtils::GetAppRoamingDataFolder(folder)) return;
        std::error_code ignored;
        std::filesystem::create_directories(folder.GetPath(), ignored);
        fPath = folder.GetPath() / ("TB_temp_RTF_file-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter.fetch_add(1)) + ".rtf");
    }
    ~TemporaryRtfFile()
    {
        std::error_code ignored;
        if (!fPath.empty()) std::filesystem::remove(fPath, ignored);
    }
    TemporaryRtfFile(const TemporaryRtfFile&) = delete;
    TemporaryRtfFile& operator=(const TemporaryRtfFile&) = delete;

    // Writes the bytes; false when the file could not be written whole.
    bool Write(const std::string& bytes) const
    {
        if (fPath.empty()) return false;
        std::ofstream out(fPath, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return out.good();
    }
    IDFile File() const { return IDFile(fPath); }

private:
    std::filesystem::path fPath;
};

// The imported story's text; false when the import made anything but one story.
bool ImportedText(const UIDRef& document, const IDFile& file, PMString& text)
{
    Utils<ITBCommands> commands;
    if (!commands) return false;
    InterfacePtr<ICommand> import(
        commands->QueryImportFileCmd(document.GetDataBase(), file, K2::kSuppressUI, 0, 0, 0, kInvalidUID));
    if (!import || commands->ProcessCommand(import) != kSuccess) return false;
    const UIDList* items = import->GetItemList();
    if (!items || items->Length() != 1) return false;
    InterfacePtr<ITextModel> story(items->GetRef(0), IID_ITEXTMODEL);
    if (!story) return false;
    std::unique_ptr<WideString> content(TBTextUtils::GetTextContent(story, 0, story->TotalLength() - 1, 0));
    if (!content) return false;
    text = PMString(*content);
    return true;
}

}  // namespace

bool16 TBTextUtils::ConvertRTFToPlainText(const UIDRef& document, const PMString& rtf, PMString& text)
{
    text.clear();
    if (rtf.empty() || !document.GetDataBase()) return kFalse;
    TemporaryRtfFile file;
    if (!file.Write(rtf.GetUTF8String())) return kFalse;

    // Whatever the import makes is rolled back, on every path, a throw's too.
    PMString read;
    bool converted = false;
    {
        const TBAbortableCmdSequenceContext sequence(1);
        converted = ImportedText(document, file.File(), read);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (!converted) return kFalse;
    text = read;
    return kTrue;
}
