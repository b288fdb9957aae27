#include "user/SDKFileChooser.h"

#include "base/FileUtils.h"
#include "user/HeadlessUser.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

const char* const kAllFilesKey = "All Documents";

PMString ChooserText(PMString text)
{
    text.Translate();
    return text;
}

const char* KindName(int kind)
{
    static const char* const kNames[] = {"open-file", "save-file", "folder"};
    return kNames[kind];
}

// 'TEXT' when the four bytes are printable, 0x... otherwise.
std::string TypeCode(uint32 code)
{
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((code >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
            return hex;
        }
        text += c;
    }
    return text + "'";
}

}  // namespace

void SDKFileChooser::AddFilter(uint32 typeCode, uint32 otherTypeCode, const PMString& extension,
                               const PMString& description)
{
    Filter filter;
    filter.fTypeCode = typeCode;
    filter.fOtherTypeCode = otherTypeCode;
    filter.fExtension = extension;
    filter.fDescription = description;
    fFilters.push_back(filter);
}

void SDKFileChooser::AddFilter(int32 hostFileType, const PMString& description)
{
    Filter filter;
    filter.fHostFileType = hostFileType;
    filter.fDescription = description;
    fFilters.push_back(filter);
}

void SDKFileChooser::AddAllFiles()
{
    Filter filter;
    filter.fAllFiles = true;
    filter.fDescription = kAllFilesKey;
    fFilters.push_back(filter);
}

IDFile SDKFileChooser::GetIDFile() const
{
    return fChosen ? FileUtils::PMStringToSysFile(fPath) : IDFile();
}

std::string SDKFileChooser::DescribeFilter(const Filter& filter, const PMString& shownName)
{
    std::string text = QuoteForRecord(shownName);
    if (filter.fAllFiles) return text + " all";
    if (filter.fHostFileType != 0) return text + " type " + std::to_string(filter.fHostFileType);
    if (filter.fTypeCode != 0) text += " " + TypeCode(filter.fTypeCode);
    if (filter.fOtherTypeCode != 0) text += " " + TypeCode(filter.fOtherTypeCode);
    if (!filter.fExtension.IsEmpty()) text += " ." + filter.fExtension.GetUTF8String();
    return text;
}

IDFile SDKFileChooser::OpeningFolder() const
{
    std::error_code error;
    if (!fStartFolder.IsEmpty() && std::filesystem::is_directory(fStartFolder.GetPath(), error)) return fStartFolder;
    IDFile documents;
    return FileUtils::GetDocumentsFolder(documents) ? documents : IDFile();
}

PMString SDKFileChooser::OfferedPath() const
{
    const IDFile folder = OpeningFolder();
    if (folder.IsEmpty()) return PMString();
    if (fKind == Kind::kFolder) return FileUtils::SysFileToPMString(folder);
    if (fDefaultName.IsEmpty()) return PMString();
    return FileUtils::SysFileToPMString(FileUtils::AppendPath(folder, fDefaultName));
}

void SDKFileChooser::ShowDialog()
{
    auto& user = HeadlessUser::Get();
    auto answer = user.TakeChooserAnswer();
    fChosen = answer && !answer->fCancel;
    fPath = fChosen ? answer->fPath : PMString();
    if (fChosen && answer->fAcceptOffered) {
        fPath = OfferedPath();
        fChosen = !fPath.IsEmpty();
    }
    // A bare name, as typed into the dialog's name box, names an item of the folder it shows.
    const std::u16string& typed = fPath.Units();
    if (fChosen && !typed.empty() && typed.find_first_of(u":/") == std::u16string::npos && typed != u"." &&
        typed != u"..") {
        const IDFile folder = OpeningFolder();
        fPath = folder.IsEmpty() ? PMString() : FileUtils::SysFileToPMString(FileUtils::AppendPath(folder, fPath));
        fChosen = !fPath.IsEmpty();
    }

    // A file to open must be of one of the families offered, by its extension: a scripted
    // answer outside them is what the dialog would not have let the user pick.
    const bool refused = fChosen && fKind == Kind::kOpenFile && !AcceptsExtensionOf(fPath);
    if (refused) {
        fChosen = false;
        fPath = PMString();
    }

    UserEvent event;
    event.fKind = UserEventKind::kChooser;
    event.fAction = KindName(static_cast<int>(fKind));
    event.fText = ChooserText(fTitle);
    for (const auto& filter : fFilters) {
        PMString name = ChooserText(filter.fDescription);
        event.fDetail += (event.fDetail.empty() ? "filters " : "; ") + DescribeFilter(filter, name);
        event.fChoices.push_back(name);
    }
    if (!fStartFolder.IsEmpty())
        event.fDetail += (event.fDetail.empty() ? "" : " ") + std::string("in ") +
                         QuoteForRecord(FileUtils::SysFileToPMString(OpeningFolder()));
    if (!fDefaultName.IsEmpty())
        event.fDetail += (event.fDetail.empty() ? "" : " ") + std::string("name ") + QuoteForRecord(fDefaultName);
    event.fAnswer = fChosen ? 1 : 0;
    event.fAnswerText = fPath;
    event.fSource = refused ? UserAnswerSource::kRefused
                    : answer ? UserAnswerSource::kQueued
                             : UserAnswerSource::kDefault;
    if (refused) event.fDetail += (event.fDetail.empty() ? "" : " ") + std::string("refused: not among the filters");
    user.Record(std::move(event));
}

bool SDKFileChooser::AcceptsExtensionOf(const PMString& path) const
{
    bool byExtension = false;
    for (const auto& filter : fFilters) {
        if (filter.fAllFiles || filter.fHostFileType != 0) return true;
        if (!filter.fExtension.IsEmpty()) byExtension = true;
    }
    if (!byExtension) return true;
    const std::string text = path.GetUTF8String();
    const size_t dot = text.find_last_of('.');
    const size_t cut = text.find_last_of(":/");
    if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return false;
    std::string extension = text.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& filter : fFilters) {
        std::string offered = filter.fExtension.GetUTF8String();
        for (char& c : offered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!offered.empty() && offered == extension) return true;
    }
    return false;
}
