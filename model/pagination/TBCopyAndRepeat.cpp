#include "TBCopyAndRepeat.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/RangeProgressBar.h"

ErrorCode TBCopyAndRepeat::Repeat(const InDesign::TextRange& range, ITBProductGroupWrapper* wrapper)
{
    ITextModel* story = range.GetModel();
    if (!story || !wrapper || range.Length() <= 0) return kFailure;
    const int32 start = range.Start();
    const int32 length = range.Length();
    RangeProgressBar progress(PMString("0x53500kTBVovoCopyingTextKey"), 0, wrapper->Length(), kFalse, kTrue);
    // One undo step, whatever stops the run: what was made stays made.
    TBAbortableCmdSequenceContext sequence(kSuccess);
    const TBTextUtils::TextRange source{story, start, start + length};
    IDataBase* db = story->GetUIDRef().GetDataBase();
    int32 at = start + length;
    bool failed = false;
    for (int32 i = 0; i < wrapper->Length() && !failed; ++i) {
        ITBProductGroupWrapper* child = wrapper->GetByIndex(static_cast<uint32>(i));
        if (TBTextUtils::CopyText(source, TBTextUtils::TextRange{story, at, at}) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            failed = true;
            break;
        }
        const int32 before = story->TotalLength();
        InterfacePtr<ITBProductStyle> style(
            static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
        if (!style || !child) {
            failed = true;
            break;
        }
        bool16 populated = kFalse;
        try {
            style->Initialise(UIDList(db), child, ITBProductStyle::eUsageContext(0),
                              ITBProductStyle::eProcessFlags(15), kFalse, ITBProductStyle::eMergeType(0));
            populated = style->PopulateTextRange(story, at, length, nullptr);
        } catch (const TBError&) {
            populated = kFalse;
        }
        if (!populated) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            failed = true;
            break;
        }
        // The populated copy may be longer or shorter than the range: the next goes behind it.
        at += length + story->TotalLength() - before;
        progress.SetPosition(i + 1);
        if (progress.WasCancelled()) return kFailure;
    }
    if (failed) return kFailure;
    if (!TBTextUtils::DeleteText(story, start, length)) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFailure;
    }
    return kSuccess;
}
