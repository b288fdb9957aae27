/*
 * Places a catalogue as marked text in a new document and runs the tools that keep document and
 * data in step. Place builds the text with a marker character on each side of a field, and the
 * updates find the fields by the data attached to those markers. One demo updates the whole
 * document, undoes and redoes it, then writes an edited price back to its record; the other
 * updates a single field and removes the markers. Undo and redo are judged by comparing full dumps
 * of the document, so each dump is taken right before or after the step it stands for.
 */
#include "UpdateDocumentDemo.h"

#include "CatalogueProject.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBUtils.h"
#include "TBApplyRulesPrefs.h"
#include "TBID.h"

#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <ostream>
#include <string>

namespace {

// One UTF-16 unit in a story, but the three bytes EF BB BF once the text is UTF-8, which is the
// form Line looks for.
constexpr char16_t kMarker = 0xFEFF;

// Makes the attribute for one marker character. The start and end markers of a field get the same
// key, field name and project and differ in their type. The result is null when the object cannot
// be created.
InterfacePtr<IPMUnknown> Marker(int16 type, const std::string& key, const char* field)
{
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    if (!data) return InterfacePtr<IPMUnknown>();
    data->SetType(type);
    data->SetFieldName(PMString(field, PMString::kDontTranslateDuringCall));
    data->SetUniqueIdentifier(PMString(key, PMString::kDontTranslateDuringCall));
    data->SetProjectName(kCatalogue);
    return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
}

// Offsets in Place and FindPrice count UTF-16 units, as story positions do, so UTF-8 text is
// converted before it is measured or searched: an "é" is two bytes but one unit.
std::u16string Utf16(const std::string& utf8)
{
    return WideString(utf8.c_str()).Units();
}

// One paragraph per product, "Name<tab>Price", each between field markers, the prices bold.
struct PlacedCatalogue {
    // Null when the build failed, and then the story is null too; callers test this one.
    UIDRef fDocument;
    UIDRef fStory;
};

// Works in two passes: the first joins the text and notes where each marker falls, the second
// applies attributes at those positions. With "Lamp" and "$9.00" as the first product, the name's
// markers are at 0 and 5, the tab at 6 and the price's markers at 7 and 13.
PlacedCatalogue Place(const CatalogueLines& records)
{
    struct Field {
        // Position of the start marker; the content begins one further on.
        int32 fStart;
        // Position of the end marker, which is also where the content stops.
        int32 fEnd;
        std::string fKey;
        const char* fName;
    };
    std::u16string text;
    std::vector<Field> fields;
    const auto add = [&](const CatalogueLine& record, size_t index, const char* name) {
        const int32 start = static_cast<int32>(text.size());
        text += kMarker;
        text += Utf16(record.fFormatted[index]);
        fields.push_back({start, static_cast<int32>(text.size()), record.fKey, name});
        text += kMarker;
    };
    for (const CatalogueLine& record : records) {
        // Columns 1 and 2 are read below, so a shorter record is left out. This comes before the
        // return is added, so that it leaves no empty paragraph.
        if (record.fFormatted.size() < 3) continue;
        // The return goes between products, none before the first.
        if (!text.empty()) text += u'\r';
        add(record, 1, "Name");
        text += u'\t';
        add(record, 2, "Price");
    }
    DocumentBuilder builder;
    builder.Name("Placed Catalogue").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
    for (const Field& field : fields) {
        builder.Run(field.fStart, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, field.fKey, field.fName)});
        builder.Run(field.fEnd, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, field.fKey, field.fName)});
        // The name is a char pointer, so it is made a string to compare the text and not the
        // address. The bold run leaves out both markers: with markers at 7 and 13 it starts at 8
        // and is 5 long.
        if (std::string(field.fName) == "Price")
            builder.Run(field.fStart + 1, field.fEnd - field.fStart - 1,
                        {TestAttributes::FontStyle(PMString("Bold", PMString::kDontTranslateDuringCall))});
    }
    const UIDRef document = builder.Build();
    return {document, document == UIDRef::gNull ? UIDRef::gNull : builder.GetStory(0)};
}

// The text of the newest alert, its paragraphs on lines of their own.
std::string LastAlert()
{
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    if (alerts.empty()) return "(no message)";
    std::string text = alerts.back().fText.GetUTF8String();
    // A pair of returns becomes a line break and two spaces, so "a\r\rb" is printed as a, then an
    // indented b. The replacement holds no return, so searching on from the same place ends.
    for (size_t at = 0; (at = text.find("\r\r", at)) != std::string::npos;) text.replace(at, 2, "\n  ");
    return text;
}

// Asks for an update without formatting or pagination rules. True means that the call was made,
// not that anything changed; callers learn the outcome from the alert and the dumps.
bool Update(ITBProject* catalogue, const UIDRef& document)
{
    Utils<ITBUtils> utils;
    if (!utils) return false;
    utils->UpdateDocumentSelection(catalogue, document, kDontApplyFormattingRules, kDontApplyPaginationRules, kTrue,
                                   kFalse, kFalse);
    return true;
}

// The paragraph of the product whose name is `name`, as the story shows it ('|' for a marker).
std::string Line(const UIDRef& storyRef, const std::string& name)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
    std::string shown;
    for (size_t at = 0; at < text.size(); ++at) {
        // The marker's three bytes become one '|'; the extra 2 and the loop's own step move past
        // all of them.
        if (text.compare(at, 3, "\xEF\xBB\xBF") == 0) {
            shown += '|';
            at += 2;
        } else {
            shown += text[at] == '\t' ? ' ' : text[at];
        }
    }
    const size_t start = shown.find(name);
    if (start == std::string::npos) return "(not placed)";
    const size_t end = shown.find('\r', start);
    // Starts one character before the name to take in its start marker, and stops before the
    // return. In "|Lamp| |$9.00|" the name is at 1 and the return at 14, which gives 14 characters
    // from 0.
    return shown.substr(start == 0 ? 0 : start - 1, end == std::string::npos ? std::string::npos : end - start + 1);
}

// Where the content of the product's price lies between its markers.
bool FindPrice(ITextModel* story, const std::string& name, int32& start, int32& length)
{
    const std::u16string text = story->GetText(0, story->TotalLength()).Units();
    const size_t at = text.find(Utf16(name));
    if (at == std::u16string::npos) return false;
    // If there is no tab, npos is passed on as the search start and the result is npos as well.
    const size_t open = text.find(kMarker, text.find(u'\t', at));
    // A missing start marker is passed on as it is, since npos + 1 would wrap to 0 and search from
    // the beginning of the text.
    const size_t close = open == std::u16string::npos ? open : text.find(kMarker, open + 1);
    if (close == std::u16string::npos) return false;
    start = static_cast<int32>(open + 1);
    length = static_cast<int32>(close - open - 1);
    return true;
}

}  // namespace

bool ShowDocumentUpdate(const CatalogueLines& placed, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const PlacedCatalogue document = Place(placed);
    if (!catalogue || !history || document.fDocument == UIDRef::gNull) {
        out << "The placed catalogue could not be made for the update.\n";
        return false;
    }
    IDataBase* db = document.fDocument.GetDataBase();
    // The state that the undo below must bring back.
    const std::string before = DocumentDumper::Dump(document.fDocument);
    out << "Placed before the synchronise: " << Line(document.fStory, "Oak Desk Lamp") << "\n";

    if (!Update(catalogue, document.fDocument)) return false;
    const std::string after = DocumentDumper::Dump(document.fDocument);
    const PMString step = CmdUtils::GetUndoStepName(db);
    // Translate works on the string itself, so a copy is translated and the untranslated name can
    // still be printed beside it.
    PMString stepName = step;
    stepName.Translate();
    out << "Updated the placed catalogue from the data as one undo step: \"" << stepName.GetUTF8String() << "\" ("
        << step.GetUTF8String() << ")\n  " << LastAlert() << "\n";
    out << "After the update: " << Line(document.fStory, "Oak Desk Lamp") << "\n";
    out << DocumentDumper::DumpStory(document.fStory);

    // A single undo has to take back the whole update; a leftover change would show up in the
    // dump.
    history->Undo(document.fDocument);
    const bool undone = DocumentDumper::Dump(document.fDocument) == before;
    out << "After undo: " << Line(document.fStory, "Oak Desk Lamp")
        << "; the document equals the one before the update: " << (undone ? "yes" : "NO") << "\n";
    // Nothing may edit the document between the undo and this call, or there would be nothing to
    // redo; the dump and the printing just read it.
    history->Redo(document.fDocument);
    const bool redone = DocumentDumper::Dump(document.fDocument) == after;
    out << "After redo: " << Line(document.fStory, "Oak Desk Lamp")
        << "; equal to the updated one: " << (redone ? "yes" : "NO") << "\n";

    // The reverse road: the Linen Cushion's price is edited in the document and written back.
    InterfacePtr<ITextModel> story(document.fStory, IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    int32 start = 0, length = 0;
    // Searched for now because the update may have changed the length of earlier text.
    if (!commands || !FindPrice(story, "Linen Cushion", start, length)) {
        out << "The Linen Cushion's price could not be found in the placed catalogue.\n";
        return false;
    }
    // Replaces just the content between the markers, so the price stays a placed field that the
    // write-back can find.
    InterfacePtr<ICommand> edit(commands->ReplaceCmd(start, length, boost::make_shared<WideString>("$26.00")));
    if (!edit || CmdUtils::ProcessCommand(edit) != kSuccess) {
        out << "The Linen Cushion's price could not be edited.\n";
        return false;
    }
    out << "Edited in the document: " << Line(document.fStory, "Linen Cushion") << "\n";
    Utils<ITBUtils> utils;
    const bool written =
        utils->UpdateFieldFromDocument(document.fDocument, kCatalogue, PMString("Price"), PMString("TB-200"));
    // The price is read from the record itself, so the line printed below shows what the data now
    // holds.
    ITBRecord* cushion = catalogue->FindRecord(PMString("TB-200"));
    ITBField* price = cushion ? cushion->GetFieldByName(PMString("Price")) : nullptr;
    if (!written || !price) {
        out << "The edited price could not be written back to TB-200.\n";
        return false;
    }
    out << "Written back: TB-200's price is now " << price->GetFormattedContent().GetUTF8String() << "\n";
    // Document and data agree on the edited price by now, which the alert of this update shows.
    if (!Update(catalogue, document.fDocument)) return false;
    out << "A second update: " << LastAlert() << "\n\n";
    // Closed unsaved, so that the fields it placed count no more.
    const bool closed = DocumentManager::Get().CloseDocument(document.fDocument) == kSuccess;
    return undone && redone && closed;
}

bool ShowTagToolbox(const CatalogueLines& placed, std::ostream& out)
{
    Utils<ITBTagUtils> tags;
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const PlacedCatalogue document = Place(placed);
    if (!tags || !history || document.fDocument == UIDRef::gNull) {
        out << "The placed catalogue could not be made for the tag toolbox.\n";
        return false;
    }
    out << "Placed again before the synchronise: " << Line(document.fStory, "Linen Cushion") << " and "
        << Line(document.fStory, "Oak Desk Lamp") << "\n";
    // Names one field of one record. The lamp's line is printed afterwards to show that a price
    // outside the request keeps its placed value.
    tags->UpdateSingleFieldByKey(document.fDocument, kCatalogue, PMString("Price"), PMString("TB-200"), kFalse,
                                 kDontApplyPaginationRules, kTrue);
    out << "TB-200's price updated by its key: " << Line(document.fStory, "Linen Cushion") << "\n  " << LastAlert()
        << "\n  another changed price stays as placed: " << Line(document.fStory, "Oak Desk Lamp") << "\n";

    // Taken after the price update, so the comparison covers the removal of the markers alone.
    const std::string before = DocumentDumper::Dump(document.fDocument);
    tags->DoRemoveFieldMarkers(document.fDocument, kTrue);
    out << "All field markers removed: " << Line(document.fStory, "Linen Cushion") << "\n  " << LastAlert() << "\n";
    // One undo is expected to restore all the markers, as they were removed in one step.
    history->Undo(document.fDocument);
    const bool undone = DocumentDumper::Dump(document.fDocument) == before;
    out << "After undo: " << Line(document.fStory, "Linen Cushion")
        << "; the markers are back: " << (undone ? "yes" : "NO") << "\n\n";
    const bool closed = DocumentManager::Get().CloseDocument(document.fDocument) == kSuccess;
    return undone && closed;
}
