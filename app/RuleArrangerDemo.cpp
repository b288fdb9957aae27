/*
 * Builds three labelled text frames, groups them, makes a formatting rule from the group and
 * places it, then has the arranger line up the placed frames in a row. The positions are printed
 * from the live layout, so this happens before the undo. A dump of the document taken between
 * placing and arranging is what the undone document is compared with, and that comparison is the
 * result.
 */
#include "RuleArrangerDemo.h"

#include "DemoText.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBRuleFrameArranger.h"
#include "ITBUtils.h"

#include "base/PMRect.h"
#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <ostream>
#include <string>

namespace {

// "12.5" or "110": points without trailing zeros.
std::string Points(PMReal value)
{
    // std::to_string writes six decimals, so 12.5 starts as "12.500000" and 110 as "110.000000".
    // The zeros go first and then a point left bare; the point shields the zero of 110 from being
    // cut.
    std::string text = std::to_string(ToDouble(value));
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

PMRect BoundsOf(const UIDRef& item)
{
    // Pasteboard coordinates are common to the card and its frames, so their corners can be
    // subtracted from each other.
    return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

// " Name at (0, 0), Price at (110, 0)": each frame of the rule from its top-left corner.
std::string Positions(const UIDRef& rule)
{
    const PMRect bounds = BoundsOf(rule);
    InterfacePtr<IHierarchy> card(rule, IID_IHIERARCHY);
    std::string text;
    for (int32 i = 0; card && i < card->GetChildCount(); ++i) {
        const UIDRef frame(rule.GetDataBase(), card->GetChildUID(i));
        InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
        const PMRect at = BoundsOf(frame);
        // The first entry starts with a space, which joins the one the caller prints after its
        // line break to make the indent. A frame without a script label interface shows as "?".
        text += std::string(i ? ", " : " ") +
                (label ? label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String() : "?") +
                " at (" + Points(at.Left() - bounds.Left()) + ", " + Points(at.Top() - bounds.Top()) + ")";
    }
    return text;
}

}  // namespace

bool ShowRuleArranger(std::ostream& out)
{
    // A card's three frames standing as a staircase: its name, price and stock.
    DocumentBuilder builder;
    // The frames are 100, 70 and 70 wide with gaps of 10, so the group is 260 wide and a row with
    // the same gaps just fits. Each top is 30 below the last, which makes the group 80 high.
    // Before arranging, the price is at (110, 30) from the corner and the stock at (190, 60).
    builder.Name(Plain("Arranged Card"))
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 136, 56), "Oak Desk Lamp")
        .TextFrame(0, PMRect(146, 66, 216, 86), "$49.90")
        .TextFrame(0, PMRect(226, 96, 296, 116), "In stock");
    const UIDRef document = builder.Build();
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    Utils<ITBUtils> utils;
    if (!rules || !utils) {
        out << "The arranged card's document could not be built.\n";
        return false;
    }
    UIDList frames(document.GetDataBase());
    const char* const labels[] = {"Name", "Price", "Stock"};
    for (int32 i = 0; i < 3; ++i) {
        // The labels are what Positions prints for the frames, so they are set before the group
        // becomes a rule.
        if (utils->SetScriptLabel(InterfacePtr<IScript>(builder.GetFrame(i), IID_ISCRIPT), Plain(labels[i])) !=
            kSuccess) {
            out << "The frame \"" << labels[i] << "\" could not be labelled.\n";
            return false;
        }
        frames.Append(builder.GetFrame(i).GetUID());
    }
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(frames));
    // Grouping has to leave exactly one item in the command's list, the group, since the code
    // below takes item 0 as the card.
    if (!group || CmdUtils::ProcessCommand(group) != kSuccess || group->GetItemList()->Length() != 1) {
        out << "The card's frames could not be grouped.\n";
        return false;
    }
    const UIDList grouped(*group->GetItemList());
    InterfacePtr<IHierarchy> card(grouped.GetRef(0), IID_IHIERARCHY);
    // The spread is asked of the group itself, so the rule is placed on the spread where its
    // frames were drawn.
    const UIDRef spread(document.GetDataBase(), card ? card->GetSpreadUID() : kInvalidUID);
    UIDRef placed;
    PMString error;
    PMReal x(36.0);
    PMReal y(300.0);
    // Placing looks the rule up by name, so it must come after the rule has been made. A null
    // reference counts as failure even when the call reports success.
    if (rules->ProcessNewRuleFromPageItemCmdSequence(WideString("Living Card"), grouped, nullptr) != kSuccess ||
        rules->PlaceRuleOnSpread(WideString("Living Card"), nullptr, spread, x, y, PMRect::kTopLeft, placed, error,
                                 kTrue) != kSuccess ||
        placed == UIDRef::gNull) {
        out << "The rule \"Living Card\" could not be made and placed: " << error.GetUTF8String() << "\n";
        return false;
    }

    // Measured before anything moves: the same rectangle limits the arranger and gives the size
    // printed below.
    const PMRect bounds = BoundsOf(placed);
    // Taken after placing, so the single undo below has to take back the arranging and nothing
    // else.
    const std::string before = DocumentDumper::Dump(document);
    Utils<ITBRuleFrameArranger> arranger;
    if (!arranger ||
        !arranger->AlignFramesWithin(placed, Plain("text*"), bounds, 10.0, 10.0, Plain("left-right"), 1, kFalse)) {
        out << "The frames of \"Living Card\" could not be arranged in a row.\n";
        return false;
    }
    out << "The placed \"Living Card\" (" << Points(bounds.Width()) << " x " << Points(bounds.Height())
        << " pt) has its frames arranged in a row within its bounds, 10 pt apart, in one undoable step:\n "
        << Positions(placed);
    // One undo is made and the whole dump compared, so an arrangement that took several steps
    // would show up as a difference.
    const bool undone = CmdUtils::Undo(document.GetDataBase()) == kSuccess && DocumentDumper::Dump(document) == before;
    out << "\nUndone: the frames stand as before: " << (undone ? "yes" : "NO") << "\n\n";
    DocumentManager::Get().CloseDocument(document);
    return undone;
}
