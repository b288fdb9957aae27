/*
 * Builds the texts that tell a user why a picture field shows no picture, and passes them on.
 * NotFound and NotAPicture fill translated templates with the file, the product's field and the
 * state of the frame; Subject gives the key under which Tell files such a text. Tell and
 * TellNoneNamed offer their message to TBRunMessages first and raise an alert only when it is not
 * taken there. Field, record and project may each be null.
 */
#include "TBPictureWarning.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBRunMessages.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "user/CAlert.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A path as the file system names it; a text that names no file stays as it is.
std::string Shown(const PMString& path)
{
    IDFile file;
    // An empty path comes back empty, and NotFound then drops it.
    if (path.IsEmpty() || !FileUtils::PMStringToIDFile(path, file)) return path.GetUTF8String();
    return file.GetPath().string();
}

PMString Translated(const char* key)
{
    PMString text(key);
    text.Translate();
    // The text is already translated: marked so, it is not looked up again as a key once values
    // are filled in.
    text.SetTranslatable(kFalse);
    return text;
}

void Fill(PMString& text, const char* placeholder, const PMString& value)
{
    TBStringUtils::Replace(text, Untranslatable(PMString(placeholder)), value);
}

// "Picture" of FC-005 (Products): the field, the product's key and its data source, as the
// update's summary names a field.
PMString FieldOfProduct(ITBProject* project, ITBRecord* record, ITBField* field)
{
    // A null field leaves empty quotes, a null record or project drops its part: without a record
    // the text is "Picture" (Products).
    std::string name = "\"" + (field ? field->GetName().GetUTF8String() : std::string()) + "\"";
    if (record) name += " of " + record->GetUniqueIdentifier().GetUTF8String();
    if (project) name += " (" + project->GetProjectName().GetUTF8String() + ")";
    return Untranslatable(PMString(name.c_str()));
}

// What the frame shows now; `several` for the frames of more than one product.
PMString FrameNow(TBPictureWarning::eFrame frame, const IDFile& substitute, bool several = false)
{
    switch (frame) {
        // Only this case reads `substitute`, and its wording is the same for one frame or several.
        case TBPictureWarning::kFrameShowsTheSubstitute: {
            PMString text = Translated("0x53500kTBPictureSubstituteShownKey");
            Fill(text, "~1", Untranslatable(PMString(substitute.GetPath().string().c_str())));
            return text;
        }
        case TBPictureWarning::kFrameKeepsItsPicture:
            return Translated(several ? "0x53500kTBPictureFramesKeptKey" : "0x53500kTBPictureFrameKeptKey");
        case TBPictureWarning::kFrameLeftEmpty:
        // A value outside the enum reads as an empty frame.
        default:
            return Translated(several ? "0x53500kTBPictureFramesLeftEmptyKey" : "0x53500kTBPictureFrameLeftEmptyKey");
    }
}

}  // namespace

PMString TBPictureWarning::NotFound(ITBProject* project, ITBRecord* record, ITBField* field,
                                    const K2Vector<PMString>& tried, eFrame frame, const IDFile& substitute)
{
    // The search tries the name joined to each folder in more ways than one, and the folder
    // itself; the user is shown the files of that name it looked for, each once.
    const std::string name =
        std::filesystem::path(field ? field->GetFormattedContent().GetUTF8String() : std::string()).filename().string();
    // `places` takes the files that bear the wanted name, `others` whatever else was tried, such
    // as the folders themselves.
    std::vector<std::string> places, others;
    for (const PMString& path : tried) {
        const std::string shown = Shown(path);
        const std::filesystem::path file(shown);
        // The name need only begin the file's name, so content "img/FC-005" matches
        // "/pics/FC-005.jpg" while the folder "/pics" goes to `others`. An empty name would begin
        // every file name, hence the test for it.
        const bool named = !name.empty() && file.is_absolute() && file.filename().string().rfind(name, 0) == 0;
        std::vector<std::string>& list = named ? places : others;
        // Compared as shown, so two spellings that resolve to the same path are listed once, in
        // the order tried.
        if (!shown.empty() && std::find(list.begin(), list.end(), shown) == list.end()) list.push_back(shown);
    }
    // With no file of that name among the tried, the user still sees where the search went.
    if (places.empty()) places = others;
    PMString lookedIn;
    // When nothing was tried `lookedIn` stays empty, and "~3" is replaced by nothing.
    if (!places.empty()) {
        std::string list;
        for (const std::string& place : places) list += (list.empty() ? "" : ", ") + place;
        lookedIn = Translated("0x53500kTBPictureLookedForKey");
        Fill(lookedIn, "~1", Untranslatable(PMString(list.c_str())));
    }
    PMString text = Translated("0x53500kTBPictureNotFoundKey");
    Fill(text, "~1", Untranslatable(field ? field->GetFormattedContent() : PMString()));
    Fill(text, "~2", FieldOfProduct(project, record, field));
    Fill(text, "~3", lookedIn);
    Fill(text, "~4", FrameNow(frame, substitute));
    return Untranslatable(text);
}

PMString TBPictureWarning::NotAPicture(ITBProject* project, ITBRecord* record, ITBField* field, const IDFile& file,
                                       eFrame frame, const IDFile& substitute, bool damaged)
{
    // `damaged` changes only the template, so both must use "~1" to "~3" alike.
    PMString text = Translated(damaged ? "0x53500kTBDamagedPictureKey" : "0x53500kTBNotAPictureKey");
    Fill(text, "~1", Untranslatable(PMString(file.GetPath().string().c_str())));
    Fill(text, "~2", FieldOfProduct(project, record, field));
    Fill(text, "~3", FrameNow(frame, substitute));
    return Untranslatable(text);
}

PMString TBPictureWarning::Subject(ITBProject* project, ITBRecord* record, ITBField* field)
{
    // The same wording the messages carry, so equal names give equal subjects and a later text can
    // replace the earlier.
    return FieldOfProduct(project, record, field);
}

void TBPictureWarning::Tell(const PMString& text, const PMString& subject)
{
    // Note answering true means the run took the text; an alert as well would tell it twice.
    if (text.IsEmpty() || TBRunMessages::Note(text, subject)) return;
    CAlert::WarningAlert(text);
}

// Both wordings are made up front, since only the run learns how many products are concerned.
void TBPictureWarning::TellNoneNamed(ITBProject* project, ITBRecord* record, ITBField* field, eFrame frame,
                                     const IDFile& substitute)
{
    const PMString fieldName = Untranslatable(field ? field->GetName() : PMString());
    const PMString dataSource = Untranslatable(project ? project->GetProjectName() : PMString());
    PMString one = Translated("0x53500kTBOneProductNamesNoPictureKey");
    Fill(one, "~1", dataSource);
    Fill(one, "~2", fieldName);
    Fill(one, "~3", FrameNow(frame, substitute));
    // The count goes in place of "~1" when the run tells it.
    PMString several = Translated("0x53500kTBProductsNameNoPictureKey");
    Fill(several, "~2", dataSource);
    Fill(several, "~3", fieldName);
    Fill(several, "~4", FrameNow(frame, substitute, true));
    const PMString product = Untranslatable(record ? record->GetUniqueIdentifier() : PMString());
    // Where no run counts the product, it is told by itself in the singular.
    if (TBRunMessages::Count(Untranslatable(one), Untranslatable(several), product)) return;
    CAlert::WarningAlert(Untranslatable(one));
}
