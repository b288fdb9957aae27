/*
 * Takes the names of the old key fields and a log file, and re-keys the front document's markers
 * against one data source. Validation asks only for a names box that is not empty. Applying finds
 * the document, then asks for the log file, and only then splits the names and runs the change.
 * Each early return comes before the command sequence opens, so cancelling the chooser leaves the
 * document untouched.
 */
#include "TBUIChangeKeysDialogController.h"

#include "ITBTagUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"
#include "user/SDKFileSaveChooser.h"

#include <string_view>

REGISTER_IMPLEMENTATION(TBUIChangeKeysDialogController, kTBUIChangeKeysDialogControllerImpl)

namespace {
constexpr WidgetID kChangeKeysNamesWidgetID{0x8cc97};
constexpr int32 kChangeKeysTextFileType = 291;
}  // namespace

K2Vector<PMString> TBUIChangeKeysDialogController::SplitFieldNames(const PMString& text)
{
    K2Vector<PMString> names;
    // Without this an empty text would come out of the loop as one empty name instead of none.
    if (text.IsEmpty()) return names;
    const PMString comma(",", PMString::kDontTranslateDuringCall);
    int32 from = 0;
    // Each pass takes the text from `from` up to the next comma or the end: "A,,B" gives "A", ""
    // and "B". The part is stored before the break so that the last name is kept. After a trailing
    // comma `from` equals the text's length, which substr accepts, giving an empty name.
    for (;;) {
        const int32 at = text.IndexOfString(comma, from);
        const int32 end = at < 0 ? text.CharCount() : at;
        names.push_back(TBUIUntranslated(PMString(std::u16string_view(text.Units()).substr(
            static_cast<size_t>(from), static_cast<size_t>(end - from)))));
        if (at < 0) break;
        from = at + 1;
    }
    return names;
}

WidgetID TBUIChangeKeysDialogController::ValidateDialogFields(IActiveContext*)
{
    if (!GetTextControlData(kChangeKeysNamesWidgetID).IsEmpty()) return kInvalidWidgetID;
    CAlert::WarningAlert(PMString("0x53500kTBChangeKeysEnterFieldNamesKey"));
    return kChangeKeysNamesWidgetID;
}

void TBUIChangeKeysDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IUIDData> project(this, IID_IUIDDATA);
    if (!project) return;
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    // Without a document nothing would be re-keyed: the user is told before being asked
    // for a log file that would stay empty.
    if (!front) {
        CAlert::InformationAlert(PMString("0x53500kTBChangeKeysNoDocumentKey"));
        return;
    }
    SDKFileSaveChooser chooser;
    chooser.AddFilter(kChangeKeysTextFileType, PMString("Text"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    const IDFile log = chooser.GetIDFile();
    Utils<ITBTagUtils> tags;
    if (!tags) return;
    const K2Vector<PMString> names = SplitFieldNames(GetTextControlData(kChangeKeysNamesWidgetID));
    const UIDRef document = ::GetUIDRef(front.get());
    // Every re-keyed marker in one step, so that one undo takes the whole change back.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    tags->ChangeKeys(document, project->Get(), names, kFalse, &log);
    // No return may be put between the begin and this call, or the sequence would stay open.
    CmdUtils::EndCommandSequence(sequence);
}
