/*
 * Plays a file chooser from prepared answers. Callers set up filters, a start folder and a default
 * name; ShowDialog then takes one answer from HeadlessUser, resolves it to a path, checks that
 * against the filters and records a kChooser event whatever the outcome. With no answer queued the
 * dialog counts as cancelled. The result stays in fChosen and fPath, and GetIDFile returns an
 * empty file when nothing was chosen.
 */
#include "user/SDKFileChooser.h"

#include "base/FileUtils.h"
#include "user/HeadlessUser.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

const char* const kAllFilesKey = "All Documents";

// Works on its own copy, so the chooser's title and filter descriptions keep their untranslated
// form.
PMString ChooserText(PMString text)
{
    text.Translate();
    return text;
}

const char* KindName(int kind)
{
    // The order has to match the numeric values of Kind, because ShowDialog casts the enumerator
    // straight to this index.
    static const char* const kNames[] = {"open-file", "save-file", "folder"};
    return kNames[kind];
}

// 'TEXT' when the four bytes are printable, 0x... otherwise.
std::string TypeCode(uint32 code)
{
    std::string text = "'";
    // Reads from the highest byte down, so 0x54455854 comes out as 'TEXT' whatever the machine's
    // byte order.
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

// The extension of the last part of a host or POSIX path, lower case, without its dot.
std::u16string ChooserExtension(const std::u16string& path)
{
    const size_t name = path.find_last_of(u":/");
    const size_t dot = path.find_last_of(u'.');
    // A dot before the last separator belongs to a folder name: "a.b/c" has no extension, while
    // "a/b.TXT" has "txt".
    if (dot == std::u16string::npos || (name != std::u16string::npos && dot < name)) return std::u16string();
    std::u16string extension = path.substr(dot + 1);
    for (char16_t& unit : extension)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    return extension;
}

}  // namespace

bool SDKFileChooser::IsOutsideFilters(const PMString& path) const
{
    // Files here carry no type codes: a family of a type code alone shows none of them, so
    // only the extensions offered tell. Every file, a host file type or a family of neither
    // offered: anything goes, as it does when no family names an extension.
    if (fKind != Kind::kOpenFile || fFilters.empty()) return false;
    const std::u16string extension = ChooserExtension(path.Units());
    bool byExtension = false;
    for (const Filter& filter : fFilters) {
        // One family that admits anything settles the matter, even after others have failed to
        // match.
        if (filter.fAllFiles || filter.fHostFileType != 0) return false;
        if (filter.fExtension.IsEmpty()) {
            if (filter.fTypeCode == 0) return false;
            continue;
        }
        byExtension = true;
        // Brought to the same form as the path's extension: a family of ".JPG" becomes "jpg" and
        // admits "b.jpg". If it is the only family, "b.png" is outside.
        std::u16string wanted = filter.fExtension.Units();
        if (!wanted.empty() && wanted[0] == u'.') wanted.erase(0, 1);
        for (char16_t& unit : wanted)
            if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
        if (wanted == u"*" || wanted == extension) return false;
    }
    return byExtension;
}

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
    // Passing the error code makes a missing or unreadable folder count as no directory instead of
    // throwing, and the documents folder is used in its place.
    if (!fStartFolder.IsEmpty() && std::filesystem::is_directory(fStartFolder.GetPath(), error)) return fStartFolder;
    IDFile documents;
    return FileUtils::GetDocumentsFolder(documents) ? documents : IDFile();
}

PMString SDKFileChooser::OfferedPath() const
{
    const IDFile folder = OpeningFolder();
    if (folder.IsEmpty()) return PMString();
    // A folder chooser without a default name offers the opening folder itself. The file kinds
    // need a name; without one they offer nothing, and accepting the offer then ends as a cancel.
    if (fKind == Kind::kFolder && fDefaultName.IsEmpty()) return FileUtils::SysFileToPMString(folder);
    if (fDefaultName.IsEmpty()) return PMString();
    return FileUtils::SysFileToPMString(FileUtils::AppendPath(folder, fDefaultName));
}

void SDKFileChooser::ShowDialog()
{
    auto& user = HeadlessUser::Get();
    // Each dialog uses up one answer, even if that answer is refused further down.
    auto answer = user.TakeChooserAnswer();
    fChosen = answer && !answer->fCancel;
    fPath = fChosen ? answer->fPath : PMString();
    if (fChosen && answer->fAcceptOffered) {
        fPath = OfferedPath();
        fChosen = !fPath.IsEmpty();
    }
    // A bare name, as typed into the dialog's name box, names an item of the folder it shows.
    const std::u16string& typed = fPath.Units();
    // With "/docs" as the folder, "a.txt" becomes an item inside it, while a path containing ':'
    // or '/' is left as it is. Do not read typed after the assignment in this block, as it may
    // refer into fPath.
    if (fChosen && !typed.empty() && typed.find_first_of(u":/") == std::u16string::npos && typed != u"." &&
        typed != u"..") {
        const IDFile folder = OpeningFolder();
        fPath = folder.IsEmpty() ? PMString() : FileUtils::SysFileToPMString(FileUtils::AppendPath(folder, fPath));
        fChosen = !fPath.IsEmpty();
    }

    // A file the chooser's families would not show cannot be chosen: the chooser is cancelled.
    PMString refused;
    if (fChosen && IsOutsideFilters(fPath)) {
        // Kept because fPath is cleared next; the event needs it to tell a refusal from an
        // ordinary cancel.
        refused = fPath;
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
    // Records the folder the dialog would open in, which is the documents folder when the start
    // folder set does not exist.
    if (!fStartFolder.IsEmpty())
        event.fDetail += (event.fDetail.empty() ? "" : " ") + std::string("in ") +
                         QuoteForRecord(FileUtils::SysFileToPMString(OpeningFolder()));
    if (!fDefaultName.IsEmpty())
        event.fDetail += (event.fDetail.empty() ? "" : " ") + std::string("name ") + QuoteForRecord(fDefaultName);
    if (!refused.IsEmpty())
        event.fDetail += (event.fDetail.empty() ? "" : " ") + std::string("refused ") + QuoteForRecord(refused) +
                         " outside the filters";
    event.fAnswer = fChosen ? 1 : 0;
    event.fAnswerText = fPath;
    // The refusal is tested first, since a refused answer was queued as well. A queued cancel
    // still counts as kQueued; kDefault means the queue was empty.
    event.fSource = !refused.IsEmpty() ? UserAnswerSource::kRefused
                    : answer          ? UserAnswerSource::kQueued
                                      : UserAnswerSource::kDefault;
    user.Record(std::move(event));
}

