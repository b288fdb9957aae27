/*
 * Copies a tagged range once per child and fills each copy before the next is made. The copied
 * fields are first counted as placed, then a new product style populates the copy, and the change
 * in story length tells where the next copy goes. The source range stays in front of the copies
 * throughout, so its positions hold until it is deleted.
 */
#include "TBCopyAndRepeat.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTagProcessor.h"
#include "ITBTagBoundsAttrData.h"
#include "TBTextUtils.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/RangeProgressBar.h"

namespace {

// Counts the fields of a fresh copy as placed, as the host's paste of tagged text would:
// populating the copy moves each count to the child's record.
class TBCountCopiedFieldsProcessor : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32, int32, ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                      bool16) override
    {
        if (!startMarker || !startMarker->IsFieldOrLockedFieldMarker()) return kTrue;
        // No command sequence of its own is needed here: Repeat calls this inside its open one.
        // Markers that are not fields are passed over, and kTrue lets the walk go on.
        IncrementPlacedCountViaCommand(story->GetUIDRef().GetDataBase(), startMarker->GetProjectName(),
                                       startMarker->GetUniqueIdentifier(), startMarker->GetFieldName(), nullptr);
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
};

}  // namespace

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
    // Insertion point of the next copy, first directly behind the source range.
    int32 at = start + length;
    bool failed = false;
    for (int32 i = 0; i < wrapper->Length() && !failed; ++i) {
        ITBProductGroupWrapper* child = wrapper->GetByIndex(static_cast<uint32>(i));
        if (TBTextUtils::CopyText(source, TBTextUtils::TextRange{story, at, at}) != kSuccess) {
            // The global error is cleared so that the sequence can still end normally and keep the
            // copies already made; the failure is reported by the return value alone.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            failed = true;
            break;
        }
        TBCountCopiedFieldsProcessor count;
        TBTextUtils::ProcessTextModelRange(story, at, at + length - 1, &count, TBTextUtils::eAllButTablesInsideFields);
        // Measured after the copy is in and before it is populated, so the difference later is the
        // populating alone. With a range of 40 characters and a copy that grows by 5, at moves on
        // by 45.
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
        // Cancelling is looked at only between copies, so the last one is complete. Returning here
        // leaves the source range undeleted.
        if (progress.WasCancelled()) return kFailure;
    }
    if (failed) return kFailure;
    if (!TBTextUtils::DeleteText(story, start, length)) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFailure;
    }
    return kSuccess;
}
