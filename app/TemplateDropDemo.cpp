/*
 * Runs a product card through a drop and takes it back. Two products are marked as selected in the
 * category tree, a document with a two-frame card and a list frame is built, and population of the
 * selected card is queued, to be carried out by the idle run. A tagged line of the list is then
 * copied and repeated for the Living group. Both parts work through the suite of the current
 * selection, so each selects first and queries the suite afterwards. The undo count taken after
 * the setup marks how far the final undo goes.
 */
#include "TemplateDropDemo.h"

#include "CategoryTree.h"
#include "DemoSpecifiers.h"
#include "testing/FrameStory.h"
#include "DemoText.h"
#include "ListedView.h"
#include "PaginationModuleStandIn.h"

#include "ITBPaginationOptions.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBRefCountedPtr.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <ostream>
#include <string>

namespace {

// The story's text without its markers and its final return, lines joined by " / ".
std::string Lines(ITextModel* story)
{
    std::string out;
    Utils<ITBTextMarkers> markers;
    const std::u16string text = story->GetText(0, story->TotalLength() - 1).Units();
    for (size_t i = 0; i < text.size(); ++i) {
        // The text was read from position 0, so index i is also the story position. A character
        // that carries marker data is skipped whatever its code is.
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(story, static_cast<int32>(i)));
        if (marker) continue;
        if (text[i] == u'\r')
            out += " / ";
        else
            out += PMString(WideString(std::u16string(1, text[i]))).GetUTF8String();
    }
    return out;
}

// Looks by name among the direct children of the top group; a null top or no match gives null. The
// result is a raw pointer into the tree, so the caller keeps its counted pointer to the top for as
// long as it uses the group.
ITBProductGroupWrapper* Living(ITBProductGroupWrapper* top)
{
    for (int32 i = 0; top && i < top->Length(); ++i)
        if (top->GetByIndex(static_cast<uint32>(i))->GetName() == Plain("Living"))
            return top->GetByIndex(static_cast<uint32>(i));
    return nullptr;
}

}  // namespace

bool ShowTemplateDrop(HeadlessHost& host, std::ostream& out)
{
    out << "A product card dropped with products selected:\n";
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(Plain("Catalogue"), 1) : nullptr);
    ListedView view(Plain("Catalogue"));
    TBRefCountedPtr<ITBProductGroupWrapper> top = QueryCategoryTree(view);
    ITBProductGroupWrapper* living = Living(top.get());
    Utils<ISelectionUtils> selections;
    if (!catalogue || !living || living->Length() < 2 || !selections) {
        out << "  The catalogue's Living group could not be read.\n";
        return false;
    }
    for (int32 i = 0; i < living->Length(); ++i) {
        ITBProductGroupWrapper* product = living->GetByIndex(static_cast<uint32>(i));
        const std::string key = product->GetName().GetUTF8String();
        // The flag is set on each product of the group, not just on the two wanted, so that a
        // selection left from earlier cannot add a third.
        product->SetSelected(key == "TB-100" || key == "TB-200" ? kTrue : kFalse);
    }

    DocumentBuilder builder;
    builder.Name("Drop")
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 236, 60), "<<Name>>")
        .TextFrame(0, PMRect(36, 64, 236, 88), "<<Name>>")
        .TextFrame(0, PMRect(36, 120, 336, 300), "Living:\r<<Name>> at <<Price>>\rEnd");
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) {
        out << "  The document could not be made.\n";
        return false;
    }
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ITextModel> first(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITextModel> second(builder.GetStory(1), IID_ITEXTMODEL);
    InterfacePtr<ITextModel> list(builder.GetStory(2), IID_ITEXTMODEL);
    // MakeSpecifiers is reached when all three stories exist, and the first failure skips the
    // remaining calls.
    bool made = first && second && list && MakeSpecifiers(first) && MakeSpecifiers(second) && MakeSpecifiers(list);
    UIDList card(builder.GetFrame(0));
    card.Append(builder.GetFrame(1).GetUID());
    if (made) {
        // The sequence lives as long as this block, so it has ended before the history is
        // discarded below.
        CmdUtils::SequenceContext sequence;
        for (int32 i = 0; i < card.Length() && made; ++i) {
            PaginationModuleStandIn* attributes = PaginationModuleStandIn::Of(card.GetRef(i));
            made = attributes != nullptr;
            // Position 1 goes to the first frame of the card and 2 to the second.
            if (made)
                attributes->SetAttribute(Plain("0x92100kTBPaginationPositionAttributeStringKey"),
                                         Plain(i == 0 ? "1" : "2"));
        }
    }
    // Takes the setup out of the undo history, so that the loop at the end cannot undo the
    // building of the card.
    CmdUtils::DiscardHistory(db);
    if (!made) {
        out << "  The card could not be made.\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    const int32 steps = CmdUtils::GetUndoStepCount(db);

    // The card's two frames land on page 1 selected, as a drop leaves them.
    selections->SelectItems(card);
    InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
    if (!suite || suite->NewPopulatePageItems(::GetUIDRef(catalogue.get()), top.get()) != kSuccess) {
        out << "  The drop could not be queued.\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    out << "  Before the idle run: \"" << Lines(first) << "\", \"" << Lines(second) << "\"\n";
    host.RunIdle();
    out << "  After the idle run: \"" << Lines(first) << "\", \"" << Lines(second) << "\"\n";

    // The tagged line of the list, copied and repeated for the Living group.
    selections->SelectText(list->GetUIDRef(), 8, 9);
    // The active selection is now text instead of frames, so the suite is asked for again.
    // Position 8 starts the second paragraph: "Living:" fills 0 to 6 and its return is at 7.
    suite = InterfacePtr<ITBSelectionSuite>(selections->QueryActiveSuite<ITBSelectionSuite>());
    // A failure does not leave the function here; the changes are still undone and the document
    // closed before it is reported.
    const ErrorCode repeated = suite ? suite->CopyAndRepeat(living) : kFailure;
    out << "  Copy and repeat for the Living group: \"" << Lines(list) << "\""
        << (repeated == kSuccess ? "" : " (stopped)") << "\n";

    InterfacePtr<ITBPaginationOptions> options(catalogue, IID_ITBPAGINATIONOPTIONS);
    PMString script;
    if (options) options->SaveAsExtendScript(script);
    const std::string exported = script.GetUTF8String();
    // With no return in the script, find gives npos and substr takes the whole text.
    out << "  First exported option line: " << exported.substr(0, exported.find('\r')) << "\n";

    // Goes back to the count taken after the setup, however many steps the drop and the repeat
    // made; the break keeps a failing undo from looping forever.
    while (CmdUtils::GetUndoStepCount(db) > steps)
        if (CmdUtils::Undo(db) != kSuccess) break;
    out << "  Undone: \"" << Lines(first) << "\", \"" << Lines(list) << "\"\n\n";
    DocumentManager::Get().CloseDocument(document);
    return repeated == kSuccess;
}
