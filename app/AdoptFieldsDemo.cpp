/*
 * Places three fields of the catalogue in a new document, has them adopted by a second data source
 * made from the same products file, then removes the markers of one product through a hand-built
 * panel selection. The same story is read again after each of these steps, so the printed lines
 * show its markers before and after. A step that fails ends the run with false, and the later
 * steps rely on the pointers checked by the earlier ones.
 */
#include "AdoptFieldsDemo.h"

#include "CatalogueProject.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "base/RangeData.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <ostream>
#include <string>

namespace {

const PMString kSecondCatalogue("Catalogue-2", PMString::kDontTranslateDuringCall);

// Makes the invisible parts of the story printable: the three bytes EF BB BF are the marker
// character U+FEFF in UTF-8 and become "|", a paragraph end becomes "/". A marked "Lamp" with its
// paragraph end thus reads "|Lamp|/". The last character of the story is left out.
std::string ShownForAdoptFieldsDemo(ITextModel* story)
{
    std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
    for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
    for (char& c : text)
        if (c == '\r') c = '/';
    return text;
}

// "data source / key / field" of the n-th start marker (from 0).
std::string StartMarker(ITextModel* story, int32 n)
{
    Utils<ITBTextMarkers> markers;
    // Only start markers are counted, since seen++ is not reached for other positions. With n = 1
    // the first start marker compares 0 with 1 and is passed over, the second compares 1 with 1
    // and is returned. Without the marker service the loop does not run and "(none)" comes back.
    for (int32 at = 0, seen = 0; markers && at < story->TotalLength(); ++at) {
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(story, at));
        if (!marker || !marker->IsStartMarker() || seen++ != n) continue;
        return marker->GetProjectName().GetUTF8String() + " / " + marker->GetUniqueIdentifier().GetUTF8String() +
               " / " + marker->GetFieldName().GetUTF8String();
    }
    return "(none)";
}

// "Catalogue-2" made of the products file through the File provider and saved under its name.
ITBProject* MakeSecondCatalogue(const std::filesystem::path& products, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBCommands> commands;
    if (!manager || !commands) return nullptr;
    UIDRef made =
        manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(products)));
    // A reference without a database means that no project was made; the save command is then not
    // asked for, and the null pointer leads to the same message as a failed save.
    InterfacePtr<ICommand> save(made.GetDataBase() ? commands->QueryTBSaveProjectCmd(made, kSecondCatalogue, kFalse)
                                                   : nullptr);
    PMString error;
    if (!save || commands->ProcessCommand(save, kFalse, &error) != kSuccess) {
        out << "The data source \"Catalogue-2\" could not be made: " << error.GetUTF8String() << "\n";
        return nullptr;
    }
    InterfacePtr<ITBProject> project(made, IID_ITBPROJECT);
    // The reference is handed to the caller, who has to keep it in an InterfacePtr.
    return project.forget();
}

}  // namespace

bool ShowAdoptFields(const std::filesystem::path& products, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    ITBRecord* lamp = catalogue ? catalogue->FindRecord(PMString("TB-100")) : nullptr;
    ITBRecord* kettle = catalogue ? catalogue->FindRecord(PMString("TB-300")) : nullptr;
    Utils<ITBTagUtils> tags;
    DocumentBuilder builder;
    // The two returns give separate paragraphs, so positions 0, 1 and 2 each take one field.
    const UIDRef document = builder.Name("Adopt Fields").Pages(1).TextFrame(0, PMRect(36, 36, 576, 300), "\r\r").Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    // A missing manager or catalogue ends here too, because both records are null then.
    if (!lamp || !kettle || !tags || !story) {
        out << "The adopt fields demo could not be set up.\n";
        return false;
    }
    // From the end, so that the earlier positions still hold.
    const bool placed =
        tags->InsertField(story, RangeData(2, 2), catalogue, kettle, kettle->GetFieldByName(PMString("Price"))) == 0 &&
        tags->InsertField(story, RangeData(1, 1), catalogue, kettle, kettle->GetFieldByName(PMString("Name"))) == 0 &&
        tags->InsertField(story, RangeData(0, 0), catalogue, lamp, lamp->GetFieldByName(PMString("Name"))) == 0;
    if (!placed) {
        out << "The fields could not be placed for the adopt fields demo.\n";
        return false;
    }
    InterfacePtr<ITBProject> second(MakeSecondCatalogue(products, out));
    InterfacePtr<ITBProjectUtils> utils(second, IID_ITBPROJECTUTILS);
    // The interface is queried from the new data source, so this check also covers a null result
    // of MakeSecondCatalogue.
    if (!utils) return false;
    out << "Adopt fields of \"" << ShownForAdoptFieldsDemo(story) << "\" to \"Catalogue-2\"\n";
    utils->AdoptFields(document, kFalse, kTrue, kFalse, kFalse, nullptr);
    // These are the Name fields of TB-100 and TB-300, the first two in text order; the Price
    // placed at the end is not listed.
    for (int32 n = 0; n < 2; ++n) out << "  marker " << n + 1 << ": " << StartMarker(story, n) << "\n";

    // A panel selection of TB-300 in the new data source.
    Utils<ITBClassFactory> factory;
    ITBRecord* secondKettle = second->FindRecord(PMString("TB-300"));
    ITBProductGroupWrapper* top = factory && secondKettle ? factory->NewTopLevelGroupWrapper(second) : nullptr;
    if (!top) {
        out << "TB-300 is not in \"Catalogue-2\".\n";
        return false;
    }
    top->AddRef();
    // Every field of the product, as a panel row selected whole.
    K2Vector<int32> columns;
    // Columns are field indexes counted from 0: a product of four fields gives 0, 1, 2, 3.
    for (int32 f = 0; f < secondKettle->GetNumberOfFields(); ++f) columns.push_back(f);
    top->SetSelectedColumns(columns);
    ITBProductGroupWrapper* product = factory->NewProductWrapper(second, secondKettle, 0);
    product->SetSelected(kTrue);
    product->SetSelectedColumns(columns);
    top->Append(product);
    // Earlier alerts have to go first, as the record is read below and exactly one alert is
    // expected from the removal.
    HeadlessUser::Get().ClearRecord();
    tags->DoRemoveFieldMarkers(document, top);
    top->Release();
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    out << "TB-300's markers removed: "
        << (alerts.size() == 1 ? alerts[0].fText.GetUTF8String() : std::string("(no single alert)")) << "\n  \""
        << ShownForAdoptFieldsDemo(story) << "\", first marker " << StartMarker(story, 0) << "\n\n";

    PMString error;
    // The reference is taken while the project pointer is still held, because closing needs it
    // after both interface pointers have been let go. The document is closed first, and the data
    // source is closed only when that succeeded.
    const UIDRef closing = ::GetUIDRef(second);
    utils.reset();
    second.reset();
    return DocumentManager::Get().CloseDocument(document) == kSuccess &&
           manager->DoCommandCloseProject(closing, error) == kSuccess;
}
