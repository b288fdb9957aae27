#include "SuiteMarkerRemovalDemo.h"

#include "CatalogueProject.h"

#include "ITBGenericTagProcessorSuite.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTagUtils.h"

#include "base/PMRect.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <ostream>
#include <string>

namespace {

// The story's text, '|' for each marker character.
std::string ShownForSuiteRemovalDemo(const UIDRef& storyRef)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
    for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
    return text;
}

}  // namespace

bool ShowSuiteMarkerRemoval(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    ITBRecord* lamp = catalogue ? catalogue->FindRecord(PMString("TB-100")) : nullptr;
    ITBRecord* cushion = catalogue ? catalogue->FindRecord(PMString("TB-200")) : nullptr;
    Utils<ITBTagUtils> tags;
    Utils<ISelectionUtils> selections;
    DocumentBuilder builder;
    const UIDRef document = builder.Name("Suite Removal")
                                .Pages(1)
                                .TextFrame(0, PMRect(36, 36, 576, 100), "Lamp: ")
                                .TextFrame(0, PMRect(36, 120, 576, 180), "Cushion: ")
                                .Build();
    const UIDRef first = builder.GetStory(0), second = builder.GetStory(1);
    InterfacePtr<ITextModel> firstStory(first, IID_ITEXTMODEL), secondStory(second, IID_ITEXTMODEL);
    if (!lamp || !cushion || !tags || !selections || !firstStory || !secondStory) {
        out << "The suite removal demo could not be set up.\n";
        return false;
    }
    const bool placed =
        tags->InsertField(firstStory, RangeData(6, 6), catalogue, lamp, lamp->GetFieldByName(PMString("Price"))) == 0 &&
        tags->InsertField(secondStory, RangeData(9, 9), catalogue, cushion,
                          cushion->GetFieldByName(PMString("Price"))) == 0;
    if (!placed) {
        out << "The prices could not be placed for the suite removal demo.\n";
        return false;
    }
    out << "Marker removal through the tag-processor suite on \"" << ShownForSuiteRemovalDemo(first) << "\" and \""
        << ShownForSuiteRemovalDemo(second) << "\"\n";

    HeadlessUser::Get().ClearRecord();
    InterfacePtr<ITBGenericTagProcessorSuite> suite(
        selections->SelectItems(UIDList(builder.GetFrame(0)))
            ? selections->QueryActiveSuite<ITBGenericTagProcessorSuite>()
            : nullptr);
    if (!suite || !suite->CanRemoveFieldMarkersFromDocumentSelection() || suite->RemoveFieldMarkers() != kSuccess) {
        out << "The selected frame's markers could not be removed through the suite.\n";
        return false;
    }
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    out << "The first frame selected and its markers removed as one step: \"" << ShownForSuiteRemovalDemo(first)
        << "\", the other frame keeps \"" << ShownForSuiteRemovalDemo(second) << "\"\n";
    if (!alerts.empty()) out << "  " << alerts[0].fText.GetUTF8String() << "\n";
    if (CmdUtils::Undo(document.GetDataBase()) != kSuccess) {
        out << "The suite's removal could not be undone.\n";
        return false;
    }
    out << "Undone: \"" << ShownForSuiteRemovalDemo(first) << "\"\n\n";
    // Closed unsaved, so that its fields count no more.
    return DocumentManager::Get().CloseDocument(document) == kSuccess;
}
