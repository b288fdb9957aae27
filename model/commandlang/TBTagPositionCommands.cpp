/*
 * Answers commands about the place of the tag being evaluated by finding its story and text range
 * and asking the text utilities about them. The handlers reach that range through
 * TagPositionStoryOf and put their answer into the call as text. Where the place can't be found
 * they still answer, with -1, so a result is set on every path. The two Answer functions hold the
 * work that several commands share, and an enum picks the variant.
 */
#include "TBTagPositionCommands.h"

#include "TBEmbeddedCommandParser.h"

#include "ITBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/PMRect.h"
#include "database/IDataBase.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/TransformUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "text/TextTypes.h"

namespace {

// The tag's story and range, or false when the parser evaluates no text in a story.
bool TagPositionStoryOf(const TBCommandCall& call, UIDRef& story, Text::StoryRange& range)
{
    // A missing range, a range without a model and a model without a database all count as no
    // story. The outputs are written only after these tests, so on false they keep what the caller
    // had in them.
    const InDesign::TextRange* text = call.fParser.GetTextRange();
    ITextModel* model = text ? text->GetModel() : nullptr;
    if (!model || !model->GetUIDRef().GetDataBase()) return false;
    story = model->GetUIDRef();
    range = Text::StoryRange(text->Start(), text->End());
    return true;
}

void SetTagPositionNumber(const TBCommandCall& call, int32 value)
{
    PMString text;
    text.AppendNumber(value);
    call.SetResult(Untranslatable(text));
}

void HandleTAGPAGENUMBER(const TBCommandCall& call)
{
    UIDRef story;
    Text::StoryRange range;
    Utils<ITBTextUtils> textUtils;
    int32 pageIndex = -1;
    UID page = kInvalidUID;
    // The order matters: textUtils is tested before it is used, and story and range are filled
    // before the page is looked up. A negative index is refused even when the lookup succeeds,
    // otherwise an index of -1 would be answered as page 0.
    if (!textUtils || !TagPositionStoryOf(call, story, range) ||
        !textUtils->GetPageInfoForTextRange(story, range, pageIndex, page) || pageIndex < 0) {
        SetTagPositionNumber(call, -1);
        return;
    }
    // Users count pages from 1, as the host's page panel shows them.
    SetTagPositionNumber(call, pageIndex + 1);
}

enum class TagEdge { kPageLeft, kPageBottom, kSpreadLeft };

void AnswerTagEdge(const TBCommandCall& call, TagEdge edge)
{
    // These values remain when any later step fails, so both the left and the bottom edge then
    // read -1.
    PMRect bounds(-1, -1, -1, -1);
    UIDRef story;
    Text::StoryRange range;
    Utils<ITBTextUtils> textUtils;
    Utils<IGeometryFacade> geometry;
    int32 pageIndex = -1;
    UID page = kInvalidUID;
    if (textUtils && geometry && TagPositionStoryOf(call, story, range) &&
        textUtils->GetPageInfoForTextRange(story, range, pageIndex, page)) {
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        PMRect character;
        // Only one character from the start of the range is measured, so a tag running over
        // several lines answers for its beginning.
        if (model && textUtils->GetTextBounds(model, range.GetStart(), 1, character)) {
            const UIDRef pageRef(story.GetDataBase(), page);
            const PMRect pageBounds =
                geometry->GetItemBounds(pageRef, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
            bounds = character;
            // Makes the position relative to the page's top left corner: a character at 648 on a
            // page whose left edge is at 612 gives 36.
            bounds.MoveRel(-pageBounds.Left(), -pageBounds.Top());
            if (edge == TagEdge::kSpreadLeft) {
                InterfacePtr<IGeometry> pageGeometry(pageRef, IID_IGEOMETRY);
                // Goes on from page to spread coordinates; without the page's geometry the answer
                // stays relative to the page.
                if (pageGeometry) TransformInnerRectToParent(pageGeometry.get(), &bounds);
            }
        }
    }
    PMString text;
    text.AppendNumber(edge == TagEdge::kPageBottom ? bounds.Bottom() : bounds.Left(), 5, kFalse, kTrue);
    call.SetResult(Untranslatable(text));
}

void HandleTAGPAGEX(const TBCommandCall& call)
{
    AnswerTagEdge(call, TagEdge::kPageLeft);
}

void HandleTAGPAGEY(const TBCommandCall& call)
{
    AnswerTagEdge(call, TagEdge::kPageBottom);
}

void HandleTAGSPREADX(const TBCommandCall& call)
{
    AnswerTagEdge(call, TagEdge::kSpreadLeft);
}

enum class TagCount { kStory, kFrame };

void AnswerTagInstance(const TBCommandCall& call, TagCount scope)
{
    UIDRef story;
    Text::StoryRange range;
    Utils<ITBTextUtils> textUtils;
    if (!textUtils || !TagPositionStoryOf(call, story, range)) {
        SetTagPositionNumber(call, -1);
        return;
    }
    const PMString& field = call.fParser.GetFieldName();
    SetTagPositionNumber(call, scope == TagCount::kStory ? textUtils->GetTagInstance(story, range, field)
                                                         : textUtils->GetTagInstanceInFrame(story, range, field));
}

void HandleTAGINSTANCE(const TBCommandCall& call)
{
    AnswerTagInstance(call, TagCount::kStory);
}

void HandleTAGFRAMEINSTANCE(const TBCommandCall& call)
{
    AnswerTagInstance(call, TagCount::kFrame);
}

}  // namespace

// The table is written without a bounds check and needs at least 134 entries, as the highest index
// is 133.
void TBTagPositionCommands::Register(TBCommandHandler* table)
{
    table[108] = &HandleTAGPAGENUMBER;
    table[109] = &HandleTAGPAGEX;
    table[110] = &HandleTAGPAGEY;
    table[111] = &HandleTAGSPREADX;
    table[123] = &HandleTAGINSTANCE;
    table[133] = &HandleTAGFRAMEINSTANCE;
}
