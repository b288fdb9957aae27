/*
 * Places three fields of each record one after another in a story, then takes the result through
 * undo, redo, save, close and reopen. The placements share one command sequence, so a single undo
 * and a single redo cover them, and the records' placed counts are printed after placing, undo and
 * redo to show that they follow. Tagging and tracking are switched on before the first field is
 * placed. The final dump comes from the reopened document.
 */
#include "PlaceFieldsDemo.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <ostream>
#include <string>

namespace {

// The order of placing, and also the order of the numbers RecordCounts prints.
const char* const kFields[] = {"Name", "Price", "Description"};

std::string RecordCounts(ITBRecordList* records)
{
    std::string out;
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        // The numbers are run together after the key: three fields placed once each give
        // "TB-200=111". A field the record does not have shows as -1.
        out += " " + record->GetUniqueIdentifier().GetUTF8String() + "=";
        for (const char* name : kFields) {
            ITBField* field = record->GetFieldByName(PMString(name));
            out += std::to_string(field ? field->GetPlacedCount() : -1);
        }
    }
    return out;
}

}  // namespace

bool ShowPlaceFields(const std::filesystem::path& documents, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(PMString("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(catalogue, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBCommands> commands;
    if (!records || !definitions || !preferences || !commands) {
        out << "The data source \"Catalogue\" is not open.\n";
        return false;
    }
    const bool16 wasTagging = preferences->IsContentTagging();
    const bool16 wasTracking = preferences->IsContentTracking();
    preferences->SetContentTagging(kTrue);
    preferences->SetContentTracking(kTrue);
    const auto restore = [&] {
        preferences->SetContentTagging(wasTagging);
        preferences->SetContentTracking(wasTracking);
    };
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        definition->GetTextOptionsPtr()->SetTagged(kTrue);
        // The descriptions carry HTML style codes and character references.
        if (definition->GetName() == PMString("Description")) {
            definition->GetTextOptionsPtr()->SetContentHasStyleTags(kTrue);
            definition->GetTextOptionsPtr()->SetContentHasHTMLTags(kTrue);
        }
    }

    DocumentBuilder builder;
    builder.Name("Placed Fields").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "");
    UIDRef document = builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    if (!story) {
        out << "The placed-fields document could not be built.\n";
        return false;
    }
    IDataBase* db = document.GetDataBase();
    // Undo is called once below and expects an empty story, which rests on the placements all
    // being in this one sequence.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(PMString("Place Fields"));
    bool placed = true;
    for (int32 r = 0; r < records->Length() && placed; ++r) {
        ITBRecord* record = records->GetAt(r);
        for (const char* name : kFields) {
            ITBField* field = record->GetFieldByName(PMString(name));
            // The position is just before the story's closing paragraph end, read anew for each
            // field because the story grows: 0 in the empty story, 5 once five characters are in
            // it.
            InterfacePtr<ICommand> command(commands->QueryTBPlaceFieldCmd(story.get(), story->TotalLength() - 1,
                                                                          catalogue.get(), record, field,
                                                                          ITBPlaceFieldCmdData::kPlacedFlagNone));
            // After a failure the remaining commands of this record are created but not processed,
            // and the loop condition stops the next record.
            placed = placed && CmdUtils::ProcessCommand(command) == kSuccess;
        }
    }
    CmdUtils::EndCommandSequence(sequence);
    restore();
    if (!placed) {
        out << "Placing the fields failed.\n";
        return false;
    }
    out << "Placed Name, Price and Description of every product; placed counts:" << RecordCounts(records) << "\n";
    // An empty story has length 1, its closing paragraph end.
    const bool undone = CmdUtils::Undo(db) == kSuccess && story->TotalLength() == 1;
    out << "Undo: story empty " << (undone ? "yes" : "NO") << ", counts:" << RecordCounts(records) << "\n";
    const bool redone = CmdUtils::Redo(db) == kSuccess;
    out << "Redo: counts:" << RecordCounts(records) << "\n";
    // The story belongs to the document closed below, so its reference is let go first.
    story.reset();

    const IDFile file(documents / "Placed Fields.tzdoc");
    auto& documentManager = DocumentManager::Get();
    // The chain stops at the first failure, so the document is saved before it is closed and
    // closed before the file is opened. OpenDocument puts the reopened document into `document`.
    if (!undone || !redone || documentManager.SaveDocumentAs(document, file) != kSuccess ||
        documentManager.CloseDocument(document) != kSuccess ||
        documentManager.OpenDocument(file, &document) != kSuccess) {
        out << "The placed fields could not be undone, redone, saved and opened again.\n";
        return false;
    }
    // This shows what came back from the file, not what was in memory before saving.
    out << "Saved and opened again:\n" << DocumentDumper::Dump(document) << "\n";
    documentManager.CloseDocument(document);
    return true;
}
