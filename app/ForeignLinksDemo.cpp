/*
 * Puts a catalogue link of another plug-in's kind on a product name in a new document, has the
 * catalogue's project utilities adopt it, and prints the marker found at the start of the text
 * afterwards. The link is built as a text attribute and applied by a command before the adoption
 * runs. The headless user answers the alerts that come up, and its record supplies the number of
 * questions printed.
 */
#include "ForeignLinksDemo.h"

#include "CatalogueProject.h"

#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "IWWCatalogLinkData.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/AttributeBossList.h"
#include "text/ITextAttributeUtils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <ostream>
#include <string>

bool ShowForeignLinks(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ITBProjectUtils> utils(catalogue, IID_ITBPROJECTUTILS);
    DocumentBuilder builder;
    const UIDRef document = builder.Name("Foreign links")
                                .Pages(1)
                                .TextFrame(0, PMRect(36, 36, 576, 300), WideString(std::u16string_view(u"\uFEFFOak Desk Lamp\uFEFF")))
                                .Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<IWWCatalogLinkData> link(static_cast<IWWCatalogLinkData*>(
        Utils<ITextAttributeUtils>()->CreateTextAttribute(kWWCatalogTextLinkAttrBoss, IID_IWWCATALOGLINKDATA)));
    // `utils` is asked from the catalogue, so a missing manager or project shows up here as well.
    if (!utils || !story || !link) {
        out << "The foreign links demo could not be set up.\n";
        return false;
    }
    // The link as the other plug-in left it: over the opening zero-width character and the name.
    WWLinkData record;
    record.fKey = WideString("TB-100");
    record.fFieldName = WideString("Name");
    link->SetDefinition(record);
    // The definition has to be set on the link before it goes into the list that the command
    // applies.
    auto list = boost::make_shared<AttributeBossList>();
    list->ApplyAttribute(link.get());
    InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
    // The story's text is one zero-width character, the 13 characters of "Oak Desk Lamp" and
    // another zero-width one. A length of 14 from index 0 covers the first 14 and leaves the
    // closing character, index 14, outside the link.
    InterfacePtr<ICommand> apply(edit ? edit->ApplyCmd(0, 14, list, kCharAttrStrandBoss) : nullptr);
    if (!apply || CmdUtils::ProcessCommand(apply) != kSuccess) {
        out << "The foreign link could not be applied.\n";
        return false;
    }

    // The record is emptied so that the count below holds this adoption's alerts alone, and the
    // answer is queued beforehand because the alert comes up during the AdoptFields call.
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    utils->AdoptFields(document, kFalse, kTrue, kFalse, kFalse, nullptr);
    const size_t questions = HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size();
    Utils<ITBTextMarkers> markers;
    // Index 0 is where the link began, so the marker that replaced it is looked for there; none
    // found prints "(no marker)".
    InterfacePtr<ITBTagBoundsAttrData> marker(markers ? markers->QueryMarkerDataAt(story, 0) : nullptr);
    out << "Foreign catalogue link on \"Oak Desk Lamp\" adopted after " << questions << " question(s): "
        << (marker ? marker->GetProjectName().GetUTF8String() + " / " + marker->GetUniqueIdentifier().GetUTF8String() +
                         " / " + marker->GetFieldName().GetUTF8String()
                   : std::string("(no marker)"))
        << "\n\n";
    return DocumentManager::Get().CloseDocument(document) == kSuccess;
}
