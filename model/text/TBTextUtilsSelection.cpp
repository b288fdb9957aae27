// Positions and ranges moved onto the markers of the field around them, so that a selection
// never starts or ends inside a field; whether a story may be edited and how quotes are typed.

#include "TBTextUtils.h"

#include "ITBTagBoundsAttrData.h"

#include "base/RangeData.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStoryLockData.h"
#include "text/ITextEditPrefs.h"
#include "text/ITextModel.h"

void TBTextUtils::MovePositionToEndOfTag(ITextModel* story, int32& position)
{
    if (!story) return;
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!WalkFindMarker(nullptr, story, position, story->TotalLength() - 1, eForwards, at, count, found, kTrue)) return;
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    if (marker->IsEndMarker()) position = at;
}

void TBTextUtils::MovePositionToStartOfTag(ITextModel* story, int32& position)
{
    if (!story) return;
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!WalkFindMarker(nullptr, story, position, 0, eBackwards, at, count, found, kTrue)) return;
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    if (marker->IsStartMarker()) position = at;
}

void TBTextUtils::MovePositionToEndOfTag(const UIDRef& story, int32& position)
{
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    MovePositionToEndOfTag(model.get(), position);
}

void TBTextUtils::MovePositionToStartOfTag(const UIDRef& story, int32& position)
{
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    MovePositionToStartOfTag(model.get(), position);
}

void TBTextUtils::FixupTextSelection(ITextModel* story, RangeData& range)
{
    if (!story) return;
    int32 end = range.Length() == 0 ? range.Start() : std::max(0, range.End() - 1);
    MovePositionToEndOfTag(story, end);
    int32 begin = range.Length() == 0 ? range.Start() - 1 : range.Start();
    if (range.Length() != 0 && begin == end) --begin;
    begin = std::max(0, begin);
    MovePositionToStartOfTag(story, begin);
    range = RangeData(begin, end + 1);
}

void TBTextUtils::CleanupForUI(const PMString& text, PMString& result)
{
    result = text;
}

bool16 TBTextUtils::IsTextModelLocked(ITextModel* story)
{
    InterfacePtr<IStoryLockData> locks(story, IID_ISTORYLOCKDATA);
    return locks && (locks->IsInsertLocked() || locks->IsAttributeLocked()) ? kTrue : kFalse;
}

bool16 TBTextUtils::ShouldUpdateTextModel(ITextModel* story)
{
    return IsTextModelLocked(story) ? kFalse : kTrue;
}

bool16 TBTextUtils::UsingSmartQuotes(ITextModel* story)
{
    IDataBase* db = story ? ::GetDataBase(story) : nullptr;
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    InterfacePtr<ITextEditPrefs> prefs(document ? document->GetDocWorkSpace() : UIDRef::gNull, IID_ITEXTEDITPREFS);
    return prefs && prefs->GetSmartQuotes() ? kTrue : kFalse;
}
