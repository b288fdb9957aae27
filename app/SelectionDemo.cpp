/*
 * Drives a selection-based workflow end to end on one throwaway document: a caret is set, the
 * selection suite inserts a field there, and the result is read back from both story and record.
 * The helpers turn the story into printable text, find a field's index, run a command and describe
 * a field. Later steps build on the text left by earlier ones, so positions are worked out from
 * the story as it stands at that moment. The order matters up to the end, where a single undo has
 * to meet the mark-up as the latest step.
 */
#include "SelectionDemo.h"

#include "CatalogueProject.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "ITBUtils.h"

#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

#include <ostream>
#include <string>

namespace {

constexpr char16_t kSelectionDemoMarker = 0xFEFF;

// The story's text, '|' for each marker character.
std::string ShownForSelectionDemo(ITextModel* story)
{
    // The last character is left out because a story ends in a carriage return of its own, which
    // would otherwise show as a trailing slash.
    std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
    // U+FEFF takes three bytes in UTF-8, hence the replacement of 3. The search resumes at the bar
    // just written, which cannot match again, so two adjacent markers become two bars.
    for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
    for (char& c : text)
        if (c == '\r') c = '/';
    return text;
}

// The record's field by name, as a panel's column index.
int32 FieldIndexForSelectionDemo(ITBRecord* record, const char* name)
{
    // The first match wins, and -1 tells the caller that the record has no field of that name.
    for (int32 i = 0; i < record->GetNumberOfFields(); ++i)
        if (record->GetFieldByIndex(static_cast<int16>(i))->GetName() == PMString(name)) return i;
    return -1;
}

// Takes over the command it is given and runs it at once. A null command counts as a failed edit,
// so callers can pass the result of a command factory straight in.
bool RunEdit(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    return command && CmdUtils::ProcessCommand(command) == kSuccess;
}

// The record must have the named field, since its content and count are read directly. Both are
// fetched at the time of the call, so calling it again after an edit or an undo shows the new
// state.
std::string FieldLine(ITBRecord* record, const char* name)
{
    ITBField* field = record->GetFieldByName(PMString(name));
    return std::string(name) + " \"" + field->GetContent().GetUTF8String() + "\", placed " +
           std::to_string(field->GetPlacedCount());
}

}  // namespace

bool ShowSelectionSuite(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    ITBRecord* cushion = catalogue ? catalogue->FindRecord(PMString("TB-200")) : nullptr;
    ITBRecord* tray = catalogue ? catalogue->FindRecord(PMString("TB-400")) : nullptr;
    Utils<ISelectionUtils> selections;
    Utils<ITBClassFactory> factory;
    DocumentBuilder builder;
    const UIDRef document =
        builder.Name("Selection").Pages(1).TextFrame(0, PMRect(36, 36, 576, 300), "Cushion: \rShelf: ").Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> typing(story, IID_ITEXTMODELCMDS);
    // The lookups above pass null along instead of stopping, so this one test covers a closed
    // catalogue, an absent record and a document that could not be built.
    if (!cushion || !tray || !selections || !factory || !story || !typing) {
        out << "The selection demo could not be set up.\n";
        return false;
    }
    out << "Selection suite on \"" << ShownForSelectionDemo(story) << "\"\n";

    // TB-200's price at the caret after "Cushion: ", edited there and written back.
    selections->SelectText(story->GetUIDRef(), 9, 0);
    // The suite is asked for after the text is selected because it acts on the active selection.
    // Position 9 is the end of "Cushion: ", just before the carriage return.
    InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
    PMString errorText;
    if (!suite || suite->InsertProduct(catalogue, cushion, cushion->GetFieldByName(PMString("Price")), PMString(),
                                       errorText) != kSuccess) {
        out << "TB-200's price could not be inserted at the caret: " << errorText.GetUTF8String() << "\n";
        return false;
    }
    out << "Inserted TB-200's price at the caret: \"" << ShownForSelectionDemo(story) << "\" ("
        << CmdUtils::GetUndoStepName(document.GetDataBase()).GetUTF8String() << ")\n";
    const std::u16string text = story->GetText(0, story->TotalLength()).Units();
    // The inserted price is the only field in the story at this point, so the first two markers
    // are its start and end. If the first is not found, the second search is skipped and the test
    // below fails.
    const size_t open = text.find(kSelectionDemoMarker);
    const size_t close = open == std::u16string::npos ? open : text.find(kSelectionDemoMarker, open + 1);
    // Replaces just what lies between the markers, so the field stays recognisable for the
    // write-back. With markers at 9 and 16, for instance, it replaces the 6 characters from
    // position 10.
    if (close == std::u16string::npos ||
        !RunEdit(typing->ReplaceCmd(static_cast<int32>(open + 1), static_cast<int32>(close - open - 1),
                                    boost::make_shared<WideString>("$29.90")))) {
        out << "The placed price could not be edited.\n";
        return false;
    }
    // Editing the story changes the document alone; this call carries the new text to the record,
    // which the line printed next reads back.
    Utils<ITBUtils>()->UpdateFieldFromDocument(document, kCatalogue, PMString("Price"), PMString("TB-200"));
    out << "Edited to \"" << ShownForSelectionDemo(story) << "\" and written back: TB-200 "
        << FieldLine(cushion, "Price") << "\n";

    // "Kitchen" typed untagged after "Shelf: ", selected by the user and marked up.
    const int32 shelf = story->TotalLength() - 1;
    // The offset was taken before typing, so it is both the insertion point after "Shelf: " and
    // the start of the new word, whose length is the 7 selected here.
    if (!RunEdit(typing->InsertCmd(shelf, boost::make_shared<WideString>("Kitchen"))) ||
        !selections->UserSelectsText(story->GetUIDRef(), shelf, 7)) {
        out << "\"Kitchen\" could not be typed and selected.\n";
        return false;
    }
    // The suite takes its field from a panel-like tree: a top-level group holding one selected
    // product with one selected column. The reference added here is given back after the mark-up.
    ITBProductGroupWrapper* panel = factory->NewTopLevelGroupWrapper(catalogue);
    panel->AddRef();
    ITBProductGroupWrapper* product = factory->NewProductWrapper(catalogue, tray, 0);
    product->SetSelected(kTrue);
    // Columns are chosen by field index, not by name, hence the lookup in the record itself.
    product->SetSelectedColumns(K2Vector<int32>{FieldIndexForSelectionDemo(tray, "Category")});
    panel->Append(product);
    // Asked for again because the selection has changed from the caret to the word "Kitchen".
    suite = InterfacePtr<ITBSelectionSuite>(selections->QueryActiveSuite<ITBSelectionSuite>());
    // The outcome is kept instead of tested at once so that the panel is released on failure too.
    const ErrorCode marked = suite ? suite->MarkupAsField(panel, 0) : kFailure;
    panel->Release();
    if (marked != kSuccess) {
        out << "\"Kitchen\" could not be marked up as TB-400's Category.\n";
        return false;
    }
    out << "Marked up the selected \"Kitchen\" as TB-400's Category ("
        << CmdUtils::GetUndoStepName(document.GetDataBase()).GetUTF8String() << "): TB-400 "
        << FieldLine(tray, "Category") << "\n"
        << DocumentDumper::DumpStory(story->GetUIDRef());

    // One undo takes back the latest step, the mark-up. The typing ran earlier as a command of its
    // own, and the record is read again afterwards to show what the undo did not touch.
    InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)->Undo(document);
    out << "After undo: \"" << ShownForSelectionDemo(story) << "\"; TB-400 " << FieldLine(tray, "Category")
        << " (the data written stays)\n\n";
    // Closed unsaved, so that its fields count no more.
    return DocumentManager::Get().CloseDocument(document) == kSuccess;
}
