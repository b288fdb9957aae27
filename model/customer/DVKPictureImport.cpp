#include "DVKPictureImport.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBRecord.h"
#include "TBPictureOptions.h"
#include "TBProjectRecordHelper.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/FolderIterator.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <limits>
#include <string>

namespace {

PMString Untranslated(std::u16string_view text)
{
    PMString made(text);
    made.SetTranslatable(kFalse);
    return made;
}

// The whole text, surrounding white space aside, as an int32: an optional sign and digits
// only. The host's own reading stops at the first non-digit, so "4711a" would read as 4711.
bool ReadWholeNumber(PMString text, int32& number)
{
    text.StripWhiteSpace();
    const std::u16string& units = text.Units();
    size_t at = 0;
    if (at < units.size() && (units[at] == u'-' || units[at] == u'+')) ++at;
    if (at == units.size()) return false;
    int64 value = 0;
    for (size_t i = at; i < units.size(); ++i) {
        if (units[i] < u'0' || units[i] > u'9') return false;
        value = value * 10 + (units[i] - u'0');
        if (value > std::numeric_limits<int32>::max()) return false;
    }
    number = static_cast<int32>(units[0] == u'-' ? -value : value);
    return true;
}

// The frame's page counted by its position in the document from 1; 0 when it has none (on
// the pasteboard) or the document, its pages or the frame's place cannot be found.
int32 PagePosition(const UIDRef& frame)
{
    IDataBase* db = frame.GetDataBase();
    if (!db) return 0;
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!pages || !hierarchy || !layout) return 0;
    const UID page = layout->GetOwnerPageUID(hierarchy);
    if (page == kInvalidUID) return 0;
    return pages->GetPageIndex(page) + 1;
}

// A name the data can make is only taken as one entry of the folder: a separator or a
// step up would let a record's text reach files outside the image tree.
bool IsPlainFileName(const PMString& name)
{
    const std::u16string& units = name.Units();
    if (units.empty() || units == u"." || units == u"..") return false;
    return units.find_first_of(u":/\\") == std::u16string::npos && units.find(u'\0') == std::u16string::npos;
}

bool IsFile(const IDFile& file)
{
    const AFile entry(file);
    return entry.Exists() && !entry.IsDirectory();
}

}  // namespace

void DVKPictureImport::SetPageRange(int32 first, int32 last)
{
    fPageFirst = first;
    fPageLast = last;
}

void DVKPictureImport::ScanTopLevelFolder(const PMString& folderPath)
{
    IDFile top;
    if (!FileUtils::PMStringToIDFile(folderPath, top)) return;
    // The listing comes in name order, so that overlapping ranges choose alike on every machine.
    FolderIterator entries(top);
    IDFile entry;
    while (entries.Next(entry))
        if (AFile(entry).IsDirectory()) AddDirectory(entry);
}

void DVKPictureImport::AddDirectory(const IDFile& folder)
{
    PMString name;
    FileUtils::GetFileName(folder, name);
    const std::u16string& units = name.Units();
    const size_t hyphen = units.find(u'-');
    if (hyphen == std::u16string::npos) return;
    size_t end = hyphen + 1;
    while (end < units.size() && units[end] >= u'0' && units[end] <= u'9') ++end;
    int32 first = 0;
    int32 last = 0;
    if (!ReadWholeNumber(Untranslated(std::u16string_view(units).substr(0, hyphen)), first)) return;
    if (!ReadWholeNumber(Untranslated(std::u16string_view(units).substr(hyphen + 1, end - hyphen - 1)), last)) return;
    fImagesFolders.push_back(ImagesFolder{folder, first, last});
}

const DVKPictureImport::ImagesFolder* DVKPictureImport::FindFolder(int32 pictureNumber) const
{
    for (const ImagesFolder& folder : fImagesFolders)
        if (folder.first <= pictureNumber && pictureNumber <= folder.last) return &folder;
    return nullptr;
}

bool16 DVKPictureImport::GetFileNameVariant(int32 variant, ITBRecord* record, ITBField* field, PMString& name) const
{
    name = Untranslated(u"");
    if (!field || variant < 1 || variant > 4) return kTrue;
    PMString content(field->GetFormattedContent());
    content.StripWhiteSpace();
    PMString useNumber;
    if (record)
        if (ITBField* use = record->GetFieldByNameIgnoringWhiteSpace(Untranslated(u"UseNumber")))
            useNumber = use->GetFormattedContent();
    name = content;
    switch (variant) {
        case 1:
            name += Untranslated(u"_") + useNumber + Untranslated(u"_n");
            break;
        case 2:
            name += Untranslated(u"_") + useNumber;
            break;
        case 4:
            name += Untranslated(u"n");
            break;
        default:
            break;
    }
    name.SetTranslatable(kFalse);
    return kTrue;
}

bool16 DVKPictureImport::FindPicture(const ImagesFolder& folder, ITBRecord* record, ITBField* field,
                                     IDFile& found) const
{
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    // The list starts with the bare name and holds each extension as stored and dotted.
    K2Vector<PMString> suffixes;
    if (definition)
        for (const PMString& extension : definition->GetPictureOptions().GetExtensions()) {
            if (extension.IsEmpty()) continue;
            PMString suffix(extension);
            if (extension.Units().front() != u'.') suffix = Untranslated(u".") + extension;
            if (suffixes.Location(suffix) < 0) suffixes.push_back(suffix);
        }
    for (int32 variant = 1; variant <= 4; ++variant) {
        PMString base;
        GetFileNameVariant(variant, record, field, base);
        PMString candidate(base);
        for (size_t next = 0; next <= suffixes.size(); ++next) {
            if (next > 0) candidate = base + suffixes[next - 1];
            if (!IsPlainFileName(candidate)) continue;
            const IDFile file = FileUtils::AppendPath(folder.folder, candidate);
            if (IsFile(file)) {
                found = file;
                return kTrue;
            }
        }
    }
    return kFalse;
}

bool16 DVKPictureImport::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (fPageFirst > 0 && fPageLast > 0) {
        const int32 page = PagePosition(frame);
        if (page < 1 || page < fPageFirst || page > fPageLast) return kTrue;
    }
    // A locked field frame is kept as it is, as by the other imports of tagged frames.
    if (!tag || !tag->IsField()) return kTrue;
    TBProjectRecordHelper names;
    if (!names.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 0)) return kTrue;
    int32 pictureNumber = 0;
    if (!ReadWholeNumber(names.GetField()->GetFormattedContent(), pictureNumber)) return kTrue;
    const ImagesFolder* folder = FindFolder(pictureNumber);
    if (!folder) return kTrue;
    IDFile file;
    if (!FindPicture(*folder, names.GetRecord(), names.GetField(), file)) return kTrue;
    Utils<ITBImageFieldImport> images;
    if (images)
        images->ImportPicture(frame, names.GetProject(), names.GetRecord(), names.GetField(), &file, nullptr, nullptr,
                              nullptr, 0, nullptr);
    return kTrue;
}
