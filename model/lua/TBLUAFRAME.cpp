// The FRAME object: one page item of an open document, read afresh by each method. Geometry is
// the item's path bounds; sizes given to the setters include the stroke, sizes read do not.

#include "TBLUAFRAME.h"

#include "ITBCommands.h"
#include "ITBImageFieldImport.h"
#include "ITBImageURLCaching.h"
#include "ITBLayoutUtils.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRulePersistData.h"
#include "ITBTagProcessorRuns.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBLUACELL.h"
#include "TBPictureOptions.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBUpdateComputedFieldTagProcessor.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "TBAbortableCmdSequenceContext.h"
#include "TBFormattingRuleManipulator.h"
#include "TBGraphicUtils.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "TBLUAToldNotes.h"
#include "TBRunMessages.h"
#include "TBUpdateDocumentStats.h"

#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IQRCodeData.h"
#include "layout/ITransformFacade.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The registry name that luaL_checkudata and luaL_testudata compare a userdata's metatable with.
// The metatable PushTypeMetatable gives for "FRAME" has to be the one kept under this name, or
// l_CheckFRAME would refuse the objects made here.
constexpr const char* kFrameType = "Tabrova FRAME";
// Absolute, not relative. Differences up to this size count as none: a move this short is skipped,
// a stroke weight this close is left alone, and a height of -1e-9 left by rounding passes where
// -0.001 is refused.
constexpr double kTolerance = 1e-8;

// Serves pages and frame content as well as frames. Measuring them all in pasteboard coordinates
// is what lets a page corner be subtracted from an item's edge. Without a database or the facade
// the result is a default rectangle, which OwnerPageCorner reads as "not measured".
PMRect PasteboardBounds(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry || !item.GetDataBase()) return PMRect();
    return geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

// The top-left corner of the page that owns the item; false when it has none.
bool16 OwnerPageCorner(const UIDRef& item, PMPoint& corner)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!hierarchy || !layout) return kFalse;
    // An item lying on the pasteboard belongs to no page. GetLocalRect then falls back to
    // pasteboard coordinates, while MoveTo refuses.
    const UID page = layout->GetOwnerPageUID(hierarchy.get());
    if (page == kInvalidUID) return kFalse;
    const UIDRef pageRef(item.GetDataBase(), page);
    const PMRect bounds = PasteboardBounds(pageRef);
    if (bounds == PMRect()) return kFalse;
    corner = PMPoint(bounds.Left(), bounds.Top());
    return kTrue;
}

// An item that cannot carry a label gives an empty string, the same as one whose label was left
// blank.
PMString LabelOf(const UIDRef& item)
{
    InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
    return labels ? labels->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)) : PMString();
}

}  // namespace

// Coordinates count from the rule's origin when the frame has one, else from the top-left corner
// of its page. With the corner at (100, 50), an item from (130, 70) to (180, 90) reads left 30,
// top 20, right 80, bottom 40. Only the position shifts, so width and height are the same in each
// case.
PMRect TBLUAFRAMEData::GetLocalRect() const
{
    PMRect bounds = PasteboardBounds(fItem);
    PMPoint corner;
    if (fHasOrigin)
        corner = fOrigin;
    else if (!OwnerPageCorner(fItem, corner))
        return bounds;
    return PMRect(bounds.Left() - corner.X(), bounds.Top() - corner.Y(), bounds.Right() - corner.X(),
                  bounds.Bottom() - corner.Y());
}

// Takes x and y in the coordinates GetLocalRect reports and turns them into a shift. With the page
// corner at (612, 0) and the item at (650, 40), MoveTo(50, 40) aims at (662, 40), so dx is 12 and
// dy is 0. A false return may leave the error empty, so callers bring a fallback text.
bool16 TBLUAFRAMEData::MoveTo(PMReal x, PMReal y, PMString& error)
{
    const PMRect bounds = PasteboardBounds(fItem);
    const PMPoint current(bounds.Left(), bounds.Top());
    PMPoint target;
    if (fHasOrigin) {
        target = PMPoint(fOrigin.X() + x, fOrigin.Y() + y);
    } else {
        InterfacePtr<IHierarchy> hierarchy(fItem, IID_IHIERARCHY);
        if (!hierarchy) return kFalse;
        PMPoint corner;
        if (!OwnerPageCorner(fItem, corner)) {
            error = PMString("cannot find owner page", PMString::kDontTranslateDuringCall);
            return kFalse;
        }
        target = PMPoint(corner.X() + x, corner.Y() + y);
    }
    const PMReal dx = target.X() - current.X();
    const PMReal dy = target.Y() - current.Y();
    // An item already in place counts as moved, and no transform command is run for it.
    if (std::abs(ToDouble(dx)) <= kTolerance && std::abs(ToDouble(dy)) <= kTolerance) return kTrue;
    Utils<ITransformFacade> transform;
    if (!transform) return kFalse;
    if (transform->TransformItems(UIDList(fItem), Transform::PasteboardCoordinates(),
                                  Transform::TransformOrigin::At(current),
                                  Transform::TransformValue::TranslateBy(dx, dy)) != kSuccess) {
        // The message is taken before the code is cleared. The failure now travels in the error
        // argument, and a global code left set would be taken for a failure of whatever the script
        // does next.
        error = ErrorUtils::PMGetGlobalErrorString();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}

// Climbs from the item's parent, so an item that is itself a group is not its own answer, and of
// nested groups the innermost one is found. The argument is both input and result, and it is
// overwritten only on success.
bool16 GetContainingGroup(UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<IPageItemTypeUtils> types;
    if (!hierarchy || !types) return kFalse;
    for (InterfacePtr<IHierarchy> parent(hierarchy->QueryParent()); parent;
         parent = InterfacePtr<IHierarchy>(parent->QueryParent())) {
        const UIDRef parentRef = ::GetUIDRef(parent.get());
        if (types->IsGroup(parentRef)) {
            item = parentRef;
            return kTrue;
        }
    }
    return kFalse;
}

// Searches below the parent depth first and stops at the first match, so of two frames with one
// name the earlier in the hierarchy wins. The parent's own label is not looked at.
bool16 FindNamedFrame(IHierarchy* parent, const PMString& name, UIDRef& found)
{
    if (!parent) return kFalse;
    // A frame's name is not stored as a value: it is read out of the script text in the label. For
    // the name logo the label must contain frame:setname('logo') exactly; the same call written
    // with double quotes or with a space after the bracket does not match.
    const std::string pattern = "frame:setname('" + name.GetUTF8String() + "')";
    for (int32 i = 0; i < parent->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(parent->QueryChild(i));
        if (!child) continue;
        const UIDRef childRef = ::GetUIDRef(child.get());
        InterfacePtr<IScriptLabel> labels(childRef, IID_ISCRIPTLABEL);
        if (!labels) continue;
        const std::string label = LabelOf(childRef).GetUTF8String();
        if (!label.empty() && label.find(pattern) != std::string::npos) {
            found = childRef;
            return kTrue;
        }
        if (FindNamedFrame(child.get(), name, found)) return kTrue;
    }
    return kFalse;
}

namespace scriptframemethods {

// Checked before the handler makes anything that needs destroying: a type error jumps.
TBLUAFRAMEData* DataAt(lua_State* state)
{
    TBLUAFRAMEData* frame = TBLUACommandProcessor::l_CheckFRAME(state, 1);
    // A null slot is what Collect leaves behind. The code after this and the other Fail calls
    // relies on Fail not returning.
    if (!frame) Fail("FRAME is invalid");
    return frame;
}

// Another FRAME of the same item may have deleted it: the reference alone does not tell.
bool16 ItemIsThere(const TBLUAFRAMEData* frame)
{
    // The null reference is what Delete leaves in its own FRAME. The database lookup catches an
    // item removed by other means.
    return frame && frame->fItem != UIDRef::gNull && frame->fItem.ExistsInDB();
}

// The FRAME at 1 with an item still there to work on.
TBLUAFRAMEData* ValidAt(lua_State* state)
{
    TBLUAFRAMEData* frame = DataAt(state);
    if (!ItemIsThere(frame)) Fail("FRAME is invalid");
    return frame;
}

// Numbers are welcome in their string form; nil, booleans and tables are refused. The length is
// passed on, so text with embedded zero bytes is kept whole.
std::string StringArgument(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    // lua_tolstring turns a number into a string in place, so it works on a pushed copy and leaves
    // the argument a number. The bytes belong to that copy and have to be taken into the
    // std::string before the pop.
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    std::string text(bytes, length);
    lua_pop(state, 1);
    return text;
}

// Lua's own check: a string (or a number in its string form) or the standard argument error.
PMString CheckedName(lua_State* state, int index)
{
    // May jump out on a wrong type, so it runs before the PMString, which would need destroying,
    // is made.
    size_t length = 0;
    const char* bytes = luaL_checklstring(state, index, &length);
    PMString name;
    name.SetUTF8String(std::string(bytes, length));
    name.SetTranslatable(kFalse);
    return name;
}

// Gives the argument in points, whether the script wrote a number or a string with a unit that
// Get_UOM understands. The item's database and the direction go along because the conversion is
// made for that document.
PMReal Measurement(lua_State* state, const TBLUAFRAMEData* frame, int index, bool16 horizontal)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    PMReal points = 0.0;
    if (!TBLUACommandProcessor::Get_UOM(state, frame->fItem.GetDataBase(), index, horizontal, points))
        Fail("failed to convert unit of measure");
    return points;
}

// Prefers the host's own message. The fallback covers steps that fail without one, such as MoveTo
// when the transform facade is not there.
void FailWith(const PMString& error, const char* fallback)
{
    Fail(error.IsEmpty() ? std::string(fallback) : error.GetUTF8String());
}

// Raises the script error itself, so a caller that gets control back knows the resize was
// accepted.
void Resize(const TBLUAFRAMEData* frame, const PMReal& width, const PMReal& height)
{
    PMString error;
    if (!TBGraphicUtils::ProcessResizeFrameCommand(frame->fItem, width, height, &error))
        FailWith(error, "failed to resize frame");
}

enum Edge { kLeft, kTop, kRight, kBottom };

PMReal EdgeOf(const PMRect& rect, Edge edge)
{
    switch (edge) {
        case kLeft:
            return rect.Left();
        case kTop:
            return rect.Top();
        case kRight:
            return rect.Right();
        default:
            return rect.Bottom();
    }
}

// Reader and setter in one, told apart by the argument count. Setting top or left moves the whole
// item and keeps its size; setting bottom or right keeps the top-left corner and changes the size.
// For a frame with top 20 and bottom 50, top(30) shifts it down by 10, whereas bottom(80) asks
// Resize for a height of 60.
template <Edge edge>
int EdgeMethod(lua_State* state)
{
    TBLUAFRAMEData* frame = DataAt(state);
    if (lua_gettop(state) > 1) {
        ValidAt(state);
        const bool16 horizontal = edge == kLeft || edge == kRight;
        const PMReal value = Measurement(state, frame, 2, horizontal);
        // Measured before the change: the edge that is not being set is handed back unchanged from
        // here.
        const PMRect now = frame->GetLocalRect();
        PMString error;
        if (edge == kTop || edge == kLeft) {
            const bool16 moved =
                edge == kTop ? frame->MoveTo(now.Left(), value, error) : frame->MoveTo(value, now.Top(), error);
            if (!moved) FailWith(error, "failed to resize frame");
        } else if (edge == kBottom) {
            const PMReal height = value - now.Top();
            // The tolerance lets a bottom equal to the top through as a height of zero even when
            // the subtraction comes out slightly below it. A bottom of 10 under a top of 20 gives
            // -10 and is refused before the item is touched.
            if (height < -kTolerance) Fail("Failed to resize frame - cannot have a negative height");
            Resize(frame, now.Width(), height);
        } else {
            const PMReal width = value - now.Left();
            if (width < -kTolerance) Fail("Failed to resize frame - cannot have a negative width");
            Resize(frame, width, now.Height());
        }
    } else {
        ValidAt(state);
    }
    // Measured again after a change, so the script is told where the edge really is and not just
    // the value it asked for.
    lua_pushnumber(state, ToDouble(EdgeOf(frame->GetLocalRect(), edge)));
    return 1;
}

// Setting one size passes the other on as it is measured now. The template argument picks the
// side, so width and height share one body.
template <bool width>
int SizeMethod(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    if (lua_gettop(state) > 1) {
        const PMReal value = Measurement(state, frame, 2, kTrue);
        const PMRect now = frame->GetLocalRect();
        if (width)
            Resize(frame, value, now.Height());
        else
            Resize(frame, now.Width(), value);
    }
    // No origin is needed for a size, so the pasteboard bounds serve directly. As they leave the
    // stroke out, width(100) on a stroked frame can return less than 100.
    const PMRect bounds = PasteboardBounds(frame->fItem);
    lua_pushnumber(state, ToDouble(width ? bounds.Width() : bounds.Height()));
    return 1;
}

// x and y read a deleted FRAME as 0 rather than handing the host a nil or dead item.
int X(lua_State* state)
{
    TBLUAFRAMEData* frame = DataAt(state);
    lua_pushnumber(state, ItemIsThere(frame) ? ToDouble(frame->GetLocalRect().Left()) : 0.0);
    return 1;
}

int Y(lua_State* state)
{
    TBLUAFRAMEData* frame = DataAt(state);
    lua_pushnumber(state, ItemIsThere(frame) ? ToDouble(frame->GetLocalRect().Top()) : 0.0);
    return 1;
}

// A deleted item prints as four zeros from the default rectangle instead of raising, so a script
// can still print a FRAME whose item is gone.
int ToString(lua_State* state)
{
    TBLUAFRAMEData* frame = DataAt(state);
    const PMRect rect = ItemIsThere(frame) ? frame->GetLocalRect() : PMRect();
    std::ostringstream out;
    out << "{"
        << "  left = " << ToDouble(rect.Left()) << ", right = " << ToDouble(rect.Right())
        << ", top = " << ToDouble(rect.Top()) << ", bottom = " << ToDouble(rect.Bottom()) << "}";
    const std::string text = out.str();
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

// The table is a snapshot in the same coordinates as the edge methods. Moving the frame later does
// not change it, and writing to it does not move the frame.
int GetBounds(lua_State* state)
{
    const PMRect rect = ValidAt(state)->GetLocalRect();
    lua_createtable(state, 0, 4);
    const std::pair<const char*, PMReal> edges[] = {
        {"left", rect.Left()}, {"top", rect.Top()}, {"right", rect.Right()}, {"bottom", rect.Bottom()}};
    for (const auto& edge : edges) {
        lua_pushnumber(state, ToDouble(edge.second));
        lua_setfield(state, -2, edge.first);
    }
    return 1;
}

// A missing frame and a deleted starting item both answer nil, so a script can test the result;
// getgroupframe raises an error in both cases. The name is checked first, so a bad argument is an
// error even on a deleted FRAME.
int GetFrame(lua_State* state)
{
    TBLUAFRAMEData* frame = DataAt(state);
    PMString name;
    name.SetUTF8String(StringArgument(state, 2));
    name.SetTranslatable(kFalse);
    if (!ItemIsThere(frame)) {
        lua_pushnil(state);
        return 1;
    }
    TBFormattingRuleManipulator manipulator;
    const UIDRef found = manipulator.FindFrameByName(frame->fItem, name);
    if (found == UIDRef::gNull)
        lua_pushnil(state);
    else
        TBLUACommandProcessor::l_FRAME_constructor(state, found);
    return 1;
}

int GetGroupFrame(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const PMString name = CheckedName(state, 2);
    // Starts as the frame itself and is replaced by its nearest enclosing group. The search then
    // covers that whole group, including nested frames and the starting frame.
    UIDRef group = frame->fItem;
    if (!GetContainingGroup(group)) Fail("frame is not member of a group");
    InterfacePtr<IHierarchy> hierarchy(group, IID_IHIERARCHY);
    UIDRef found;
    if (!FindNamedFrame(hierarchy.get(), name, found)) Fail("cannot find named frame");
    TBLUACommandProcessor::l_FRAME_constructor(state, found);
    return 1;
}

// Changes nothing on the item. FindNamedFrame recognises a name by the text of this very call in
// the frame's label, so running the call only has to check its arguments and succeed.
int SetName(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    if (!frame->fItem.GetDataBase()) FailArgument(1, "invalid frame");
    CheckedName(state, 2);
    return 0;
}

int GetDom(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    // Index 2 is the first stack place after the FRAME. The count of results is the callee's, so
    // it has to be returned as it is.
    return TBLUACommandProcessor::l_generic_pageitem_dom(state, frame->fItem, 2);
}

// The target is absolute, in the coordinates x and y report: rule origin or page corner. On a
// frame with neither it fails, while moverel still works.
int MoveToMethod(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const PMReal x = TBLUACommandProcessor::GetCachedParamPoints(state, 2);
    const PMReal y = TBLUACommandProcessor::GetCachedParamPoints(state, 3);
    PMString error;
    if (!frame->MoveTo(x, y, error)) FailWith(error, "failed to move frame");
    return 0;
}

int MoveRel(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const PMReal dx = TBLUACommandProcessor::GetCachedParamPoints(state, 2);
    const PMReal dy = TBLUACommandProcessor::GetCachedParamPoints(state, 3);
    Utils<ITransformFacade> transform;
    if (!transform) Fail("failed to move frame");
    // A shift has the same effect from whatever point it is reckoned, so the default transform
    // origin will do and no page or rule origin is looked up.
    if (transform->TransformItems(UIDList(frame->fItem), Transform::PasteboardCoordinates(),
                                  Transform::TransformOrigin(),
                                  Transform::TransformValue::TranslateBy(dx, dy)) != kSuccess) {
        const PMString error = ErrorUtils::PMGetGlobalErrorString();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        FailWith(error, "failed to move frame");
    }
    return 0;
}

int ResizeMethod(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const PMReal width = TBLUACommandProcessor::GetCachedParamPoints(state, 2);
    const PMReal height = TBLUACommandProcessor::GetCachedParamPoints(state, 3);
    Resize(frame, width, height);
    return 0;
}

int Delete(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(UIDList(frame->fItem)) : nullptr);
    // Covers both a missing command service and a service that gave no command.
    if (!remove) Fail("exception at TBLUAFRAME, LINE " + std::to_string(__LINE__));
    PMString error;
    if (commands->ProcessCommand(remove.get(), kFalse, &error) != kSuccess) FailWith(error, "failed to delete");
    // Later calls on this FRAME now fail at the check in ValidAt, and x and y read 0. Other FRAME
    // objects of the same item keep their reference and learn of the deletion from the database
    // lookup.
    frame->fItem = UIDRef::gNull;
    return 0;
}

// The copy takes the cell's content as the command of its items of the cell's field, then shows
// the data that command names.
void FillFromCell(lua_State* state, const UIDRef& copy)
{
    // The test variant returns null where the check variant would raise, so duplicate works with
    // no argument or with a value that is not a CELL. The copy then simply keeps the content it
    // was made with.
    auto** cell = static_cast<TBLUACELL**>(luaL_testudata(state, 2, "Tabrova CELL"));
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    Utils<ITBUtils> utils;
    if (!cell || !*cell || !processor || !utils || !(*cell)->GetTable()) return;
    const PMString content = (*cell)->GetCell().fText;
    // The order of the two passes matters: this one writes the cell's text as the command into the
    // fields, and the second reads those commands to fetch the data. Run the other way round, the
    // copy would show what its old commands name.
    TBUpdateComputedFieldTagProcessor computed(processor->GetProject(), (*cell)->GetFieldName(), content);
    utils->DoTagProcessor(UIDList(copy), &computed, kFalse);
    TBUpdateDocumentTagProcessor update(static_cast<TBUpdateDocumentStats*>(nullptr));
    utils->DoTagProcessor(UIDList(copy), &update, kFalse);
}

// A frame inside a rule goes through its own duplication call, and its FRAME is made with the same
// origin and container. Coordinates of original and copy can therefore be compared directly.
// Elsewhere the copy counts from its page.
int Duplicate(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    UIDRef copy;
    PMString error;
    if (frame->fHasOrigin) {
        InterfacePtr<ITBRulePersistData> rule(frame->fItem, IID_ITBRULEPERSISTDATA);
        // A rule item carries its rule's name, and an empty name means an ordinary frame. The test
        // comes before the duplication, so a refusal leaves no copy behind.
        if (rule && !rule->GetRuleName().empty()) Fail("cannot duplicate a frame that is also a formatting rule");
        if (!TBGraphicUtils::DuplicateFrameInFormattingRule(frame->fItem, copy, error))
            FailWith(error, "duplication failed");
    } else if (!TBGraphicUtils::DuplicateFrame(frame->fItem, copy, kInvalidUID, &error)) {
        FailWith(error, "duplication failed");
    }
    FillFromCell(state, copy);
    if (frame->fHasOrigin)
        TBLUACommandProcessor::l_FRAME_constructor(state, copy, frame->fOrigin, frame->fContainer);
    else
        TBLUACommandProcessor::l_FRAME_constructor(state, copy);
    return 1;
}

// movetolayer and releaseanchored change what a rule's layout rests on: refused inside one.
TBLUAFRAMEData* OutsideARuleAt(lua_State* state)
{
    TBLUAFRAMEData* frame = DataAt(state);
    // Asked before the item is looked up, so inside a rule the script gets this message even when
    // the item has been deleted.
    if (frame->fHasOrigin) Fail("operation not allowed in formatting rule");
    return ValidAt(state);
}

int MoveToLayer(lua_State* state)
{
    TBLUAFRAMEData* frame = OutsideARuleAt(state);
    PMString name;
    name.SetUTF8String(StringArgument(state, 2));
    name.SetTranslatable(kFalse);
    Utils<ITBLayoutUtils> layout;
    if (!layout) Fail("movetolayer failed");
    PMString error;
    if (layout->MoveToLayer(frame->fItem, name, &error) != kSuccess) {
        // The call's own message wins and the global one fills in when it is empty. It has to be
        // read before the next line clears the code.
        if (error.IsEmpty()) error = ErrorUtils::PMGetGlobalErrorString();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        FailWith(error, "movetolayer failed");
    }
    return 0;
}

int ReleaseAnchored(lua_State* state)
{
    TBLUAFRAMEData* frame = OutsideARuleAt(state);
    InterfacePtr<IHierarchy> hierarchy(frame->fItem, IID_IHIERARCHY);
    if (!hierarchy) Fail("invalid frame");
    // The style object is made only to reach its release method and does not populate anything.
    // The InterfacePtr takes over the reference CreateObject returns and lets it go when the
    // method ends.
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (style) style->ReleaseAnchorsWalkHierarchy(hierarchy.get());
    return 0;
}

// ---- Content and styling.

UIDRef ContentOf(const TBLUAFRAMEData* frame)
{
    UIDRef content;
    if (!TBGraphicUtils::GetContentUIDRef(frame->fItem, content)) return UIDRef::gNull;
    return content;
}

// For methods that mean nothing without content, such as scalecontent and contentwidth: the script
// gets an error. HoldsContent is the quiet counterpart.
UIDRef CheckedContent(const TBLUAFRAMEData* frame)
{
    const UIDRef content = ContentOf(frame);
    if (content == UIDRef::gNull) Fail("frame has no content");
    return content;
}

// Both must agree: the frame's data says it has content, and a content item can be found. Callers
// return without an error when this is false, so a script may call them on frames that turned out
// empty.
bool16 HoldsContent(const TBLUAFRAMEData* frame)
{
    InterfacePtr<IGraphicFrameData> data(frame->fItem, IID_IGRAPHICFRAMEDATA);
    return data && data->HasContent() && ContentOf(frame) != UIDRef::gNull;
}

// The host's message of the failed step, the global error code cleared.
PMString HostError()
{
    const PMString error = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return error;
}

int MoveContent(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const PMReal x = TBLUACommandProcessor::GetCachedParamPoints(state, 2);
    const PMReal y = TBLUACommandProcessor::GetCachedParamPoints(state, 3);
    if (TBGraphicUtils::ApplyImageOffset(frame->fItem, x, y) != kSuccess) Fail(HostError().GetUTF8String());
    return 0;
}

// The factor multiplies the present size about the content's centre and is not a percentage of the
// original: scalecontent(0.5) called twice leaves a quarter of the starting size.
int ScaleContent(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const lua_Number scale = luaL_checknumber(state, 2);
    const UIDRef content = CheckedContent(frame);
    Utils<ITransformFacade> transform;
    // Scaling the content is cosmetic: the script goes on whatever the host says.
    if (!transform || transform->TransformItems(UIDList(content), Transform::PasteboardCoordinates(),
                                                Transform::TransformOrigin::Relative(0.5, 0.5),
                                                Transform::TransformValue::ScaleBy(scale, scale)) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return 0;
}

int FitContent(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    // Comes before the fit, so a call that then fails has still cleared the crops. The same holds
    // for fillcontent.
    TBGraphicUtils::ClearCrops(frame->fItem);
    if (!TBGraphicUtils::FitContentProportionally(frame->fItem, kTrue)) Fail("fit content failed");
    return 0;
}

int FillContent(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    TBGraphicUtils::ClearCrops(frame->fItem);
    if (!TBGraphicUtils::FillContentProportionally(frame->fItem, kTrue)) Fail("fill content failed");
    return 0;
}

int FitFrameToContent(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    // An empty frame returns here with its crops untouched and no error.
    if (!HoldsContent(frame)) return 0;
    TBGraphicUtils::ClearCrops(frame->fItem);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> fit(commands ? commands->QueryFitFrameToContentCmd(frame->fItem) : nullptr);
    if (!fit) Fail("fitframetocontent failed");
    PMString error;
    if (commands->ProcessCommand(fit.get(), kFalse, &error) != kSuccess) FailWith(error, "fitframetocontent failed");
    return 0;
}

int AlignContent(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    // Also comes before the option is read, so a misspelt option on an empty frame goes
    // unreported.
    if (!HoldsContent(frame)) return 0;
    // Paired by position with kCodes: "bottomleft" is at index 3 here and so is kAlignBottomLeft
    // there. A new option has to be added at the same place in both. Names are compared exactly,
    // so "TopLeft" is not found.
    static const char* const kNames[] = {"centre",       "topleft",    "topright",    "bottomleft", "bottomright",
                                         "bottomcentre", "centreleft", "centreright", "topcentre"};
    static const int32 kCodes[] = {
        TBPictureOptions::kAlignCentre,     TBPictureOptions::kAlignTopLeft,     TBPictureOptions::kAlignTopRight,
        TBPictureOptions::kAlignBottomLeft, TBPictureOptions::kAlignBottomRight, TBPictureOptions::kAlignBottomCentre,
        TBPictureOptions::kAlignCentreLeft, TBPictureOptions::kAlignCentreRight, TBPictureOptions::kAlignTopCentre};
    const std::string name = luaL_checkstring(state, 2);
    // Stands for "no such name", which works as long as none of the alignment codes is negative.
    int32 code = -1;
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
        if (name == kNames[i]) code = kCodes[i];
    if (code < 0) Fail("invalid alignment option");
    TBPictureOptions options;
    options.SetImageAlign(code);
    Utils<ITBImageFieldImport> images;
    InterfacePtr<ICommand> align(images ? images->QueryAlignCommand(options, ContentOf(frame)) : nullptr);
    // No command to run is taken as nothing to align, not as a failure.
    if (!align) return 0;
    PMString error;
    Utils<ITBCommands> commands;
    if (!commands || commands->ProcessCommand(align.get(), kFalse, &error) != kSuccess)
        FailWith(error, "align command failed");
    return 0;
}

// Measures and resizes the content item, not the frame around it, so the result can be larger than
// the frame when the picture is cropped.
template <bool width>
int ContentSize(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const UIDRef content = CheckedContent(frame);
    if (lua_gettop(state) > 1) {
        const PMReal value = TBLUACommandProcessor::GetCachedParamPoints(state, 2);
        PMString error;
        const int16 done = width ? TBGraphicUtils::ProcessResizeContentWidthCommand(content, value, &error)
                                 : TBGraphicUtils::ProcessResizeContentHeightCommand(content, value, &error);
        if (!done) FailWith(error, width ? "contentwidth failed " : "contentheight failed ");
    }
    const PMRect bounds = PasteboardBounds(content);
    lua_pushnumber(state, ToDouble(width ? bounds.Width() : bounds.Height()));
    return 1;
}

// Looks only at the hierarchy, where one child is enough. This is a looser test than HoldsContent,
// which also asks the frame's data.
int HasContent(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    InterfacePtr<IHierarchy> hierarchy(frame->fItem, IID_IHIERARCHY);
    lua_pushboolean(state, hierarchy && hierarchy->GetChildCount() > 0);
    return 1;
}

int ApplyObjectStyle(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    PMString name;
    name.SetUTF8String(StringArgument(state, 2));
    name.SetTranslatable(kFalse);
    PMString error;
    if (TBGraphicUtils::ApplyObjectStyle(frame->fItem, name, kFalse, &error) != kTrue)
        FailWith(error, "failed to apply object style");
    return 0;
}

int ApplyFrameStroke(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const PMReal weight = luaL_checknumber(state, 2);
    Utils<ITBLayoutUtils> layout;
    if (!layout) Fail("failed to apply frame stroke");
    // The current weight decides how much is done. From 1 to 1 nothing happens; from 1 to 2 only
    // the weight changes; from 0 to 2 a colour is applied first. It has to be read before either
    // change.
    const PMReal current = layout->GetStrokeWeight(frame->fItem);
    if (std::abs(ToDouble(current - weight)) <= kTolerance) return 0;
    // A stroke made from nothing needs a colour to be seen.
    if (std::abs(ToDouble(current)) <= kTolerance) layout->ApplyStrokeColour(frame->fItem, PMString());
    PMString error;
    if (layout->ApplyStrokeWeight(frame->fItem, weight, &error) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        FailWith(error, "failed to apply frame stroke");
    }
    return 0;
}

// True colours the fill, false the stroke. In kFrameFunctions applycolor is the fill, while
// applyframecolor and setframecolor are two names for the stroke.
template <bool fill>
int ApplyColour(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    PMString colour;
    colour.SetUTF8String(StringArgument(state, 2));
    colour.SetTranslatable(kFalse);
    PMString error;
    const ErrorCode result = fill ? TBGraphicUtils::ApplyFrameColor(frame->fItem, colour, error)
                                  : TBGraphicUtils::ApplyFrameStrokeColor(frame->fItem, colour, error);
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        FailWith(error, "Failed to apply frame stroke color");
    }
    return 0;
}

// ---- Codes, images and field content.

PMString TextArgument(lua_State* state, int index)
{
    PMString text;
    text.SetUTF8String(StringArgument(state, index));
    // Keeps the host from looking script text up in its string tables, so a word that happens to
    // be a key there is used as written.
    text.SetTranslatable(kFalse);
    return text;
}

template <TBGraphicUtils::eContentType kind>
int QRCode(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const PMString text = TextArgument(state, 2);
    // The swatch may be left out, but a nil written in its place counts as an argument and is
    // refused by StringArgument.
    const PMString swatch = lua_gettop(state) > 2 ? TextArgument(state, 3) : PMString();
    if (!TBGraphicUtils::GenerateQRCodeContent(frame->fItem, text, swatch, kind)) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        Fail("qr code generation failed");
    }
    return 0;
}

int QRCodeVCard(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    QRCodeUtils::BusinessCard card;
    // The order here is the order of the script's arguments: field i comes from argument i + 2, so
    // the first name is argument 2 and the country argument 14. Moving an entry changes what
    // existing scripts mean.
    PMString* const fields[] = {&card.fFirstName, &card.fLastName, &card.fJobTitle, &card.fTelephone,
                                &card.fMobile,    &card.fEmail,    &card.fWebSite,  &card.fOrganisation,
                                &card.fStreet,    &card.fCity,     &card.fState,    &card.fPostalCode,
                                &card.fCountry};
    // All thirteen have to be given, as TextArgument refuses nil; a script passes an empty string
    // for a blank. The bound must match the length of the array.
    for (int i = 0; i < 13; ++i) *fields[i] = TextArgument(state, i + 2);
    if (!TBGraphicUtils::GenerateQRCodeContent(frame->fItem, &card, PMString())) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        Fail("qr code generation failed");
    }
    return 0;
}

int DataMatrix(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    std::string data = StringArgument(state, 2);
    Utils<ITBUtils> utils;
    if (!utils) Fail("failed to import temporary image");
    std::string error;
    if (!utils->ImportDataMatrix(data, frame->fItem, error)) Fail(error);
    return 0;
}

// The data sources the item's fields come from, open: the update reads only open ones, and a
// stored one that is not open yet would leave its fields as they were without a word. One
// that cannot be opened fails the call before anything changed.
std::vector<InterfacePtr<ITBProject>> OpenDataSourcesOf(const UIDRef& item)
{
    Utils<ITBTagProcessorRuns> runs;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!runs || !manager) Fail("command called out of context");
    ITBTagProcessorRuns::FieldSources fields;
    runs->CollectFieldSourcesOfFrames(item, fields);
    std::vector<InterfacePtr<ITBProject>> open;
    std::vector<PMString> names;
    for (const auto& field : fields) {
        const PMString& name = field.first;
        // A field that names no data source has nothing to open.
        if (name.IsEmpty()) continue;
        // Names are compared without regard to case, so "Prices" and "prices" are opened once. A
        // linear search is enough for the few sources an item uses.
        if (std::any_of(names.begin(), names.end(), [&](const PMString& met) { return met.IsEqual(name, false); }))
            continue;
        names.push_back(name);
        InterfacePtr<ITBProject> project(manager->QueryProjectByName(name, 1));
        if (!project) Fail("datasource could not be loaded: " + name.GetUTF8String());
        open.push_back(std::move(project));
    }
    return open;
}

// The item's content rebuilt from the current data of its records.
void UpdateFromData(const UIDRef& item)
{
    Utils<ITBUtils> utils;
    if (!utils) Fail("command called out of context");
    // Not read again below, but needed: it holds the references to the opened data sources until
    // the tag processor has run. Dropping the variable would let them go before the update reads
    // them.
    const std::vector<InterfacePtr<ITBProject>> sources = OpenDataSourcesOf(item);
    // Counted so that a field whose record is gone is named, as the document update names it.
    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor update(&stats);
    utils->DoTagProcessor(UIDList(item), &update, kFalse);
    TBLUAToldNotes::FieldsWithoutRecord(stats.GetFieldsWithoutRecord());
    // What a counted update keeps for its summary (a picture missing) is told as an uncounted
    // one tells it.
    for (const PMString& note : stats.GetNotes())
        if (!TBRunMessages::Note(note)) CAlert::WarningAlert(note);
}

int SetImageIndex(lua_State* state)
{
    TBLUAFRAMEData* frame = DataAt(state);
    int converted = 0;
    // The flag tells a real 0 from a value that is no number, which also comes back as 0. Numeric
    // strings such as "3" are accepted.
    const lua_Number number = lua_tonumberx(state, 2, &converted);
    if (!converted) FailArgument(2, "invalid integer");
    // Drops the fraction: 2.7 selects image 2, and 0.5 becomes 0 and is refused below. Images
    // count from 1.
    const lua_Integer index = static_cast<lua_Integer>(number);
    if (index < 1) FailArgument(2, "invalid index");
    // No host call ever gets a nil item, whatever the FRAME.
    if (!ItemIsThere(frame)) Fail("FRAME is invalid");
    PMString command("GETIMAGE(", PMString::kDontTranslateDuringCall);
    // An index of 3 gives the command GETIMAGE(3). Storing it does not change the picture; the
    // update that follows reads it and fetches the image.
    command.AppendNumber(static_cast<int32>(index));
    command.Append(")");
    Utils<ITBUtils> utils;
    if (!utils) Fail("command called out of context");
    utils->SetComputedFieldCommand(frame->fItem, command);
    UpdateFromData(frame->fItem);
    // Asked after the update, so the result tells the script whether the frame ended up holding a
    // picture.
    InterfacePtr<IGraphicFrameData> data(frame->fItem, IID_IGRAPHICFRAMEDATA);
    lua_pushboolean(state, data && data->HasContent());
    return 1;
}

// Without an argument the fields are refreshed from the records they already belong to. With a
// SELECTION they are populated from its records instead, and the steps of UpdateFromData, with its
// opening of data sources and its notes, are not taken.
int UpdateContent(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    if (lua_gettop(state) < 2) {
        UpdateFromData(frame->fItem);
        return 0;
    }
    // Anything but a SELECTION is the standard type error; an empty one names no records.
    luaL_checkudata(state, 2, "Tabrova SELECTION");
    ITBProductGroupWrapper* wrapper = TBLUACommandProcessor::l_CheckSELECTION(state, 2);
    if (!wrapper) FailArgument(2, "invalid selection");
    Utils<ITBUtils> utils;
    if (!utils) Fail("command called out of context");
    TBPopulateFieldSpecProcessor populate(wrapper, kTrue);
    utils->DoTagProcessor(UIDList(frame->fItem), &populate, kFalse);
    return 0;
}

int SetComputedFieldCommand(lua_State* state)
{
    TBLUAFRAMEData* frame = ValidAt(state);
    const PMString command = TextArgument(state, 2);
    Utils<ITBUtils> utils;
    if (!utils) Fail("command called out of context");
    // Stored first and refreshed second, as in setimageindex: the refresh works from the command
    // found on the item.
    utils->SetComputedFieldCommand(frame->fItem, command);
    UpdateFromData(frame->fItem);
    return 0;
}

int InsertHTTPImage(lua_State* state)
{
    // Only the type check, which may jump, so it runs before anything is made. Whether the item
    // still exists is asked further down, after the data source and the address.
    DataAt(state);
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    ITBProject* project = processor ? processor->GetProject() : nullptr;
    if (!project) Fail("data source not available");
    const PMString url = TextArgument(state, 2);
    TBLUAFRAMEData* frame = ValidAt(state);
    InterfacePtr<IHierarchy> hierarchy(frame->fItem, IID_IHIERARCHY);
    if (!hierarchy) Fail("Invalid frame");
    Utils<ITBImageURLCaching> cache;
    if (!cache) Fail("image dowload failed");
    cache->BeginSession();
    IDFile file;
    cache->AddURL(project, url, nullptr, &file);
    const int32 result = cache->DownloadImages(kFalse);
    // Ends the session before the result is looked at, so a failed download does not leave it
    // open.
    cache->EndSession(kFalse, kFalse);
    if (result != 0 || cache->HasSessionErrors()) Fail("image dowload failed");
    // The old picture goes only together with the new one arriving.
    TBAbortableCmdSequenceContext sequence(kFailure);
    UIDRef content;
    // An empty frame has no content to find, so the deletion is not tried and the import goes
    // ahead.
    if (TBGraphicUtils::GetContentUIDRef(frame->fItem, content) && !TBGraphicUtils::DeleteGraphic(frame->fItem))
        Fail("failed to delete existing content");
    if (!TBGraphicUtils::ImportGraphic(frame->fItem, file, 0, nullptr)) Fail("image import failed");
    TBGraphicUtils::ApplyAutoFitOptions(frame->fItem);
    // Set only once the import and the fitting are behind; a step that must succeed with them
    // belongs above this line.
    sequence.SetState(kSuccess);
    return 0;
}

// The userdata owns its TBLUAFRAMEData, and this is where it is freed. The test variant ignores
// foreign values instead of raising. Clearing the slot means a second call deletes nothing, and a
// later method call reports an invalid FRAME.
int Collect(lua_State* state)
{
    auto** slot = static_cast<TBLUAFRAMEData**>(luaL_testudata(state, 1, kFrameType));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// Methods and metamethods share this one table. A handler that calls Fail has to be entered
// through Guarded; Collect stands bare because it raises nothing. The null pair at the end is
// where luaL_setfuncs stops.
const luaL_Reg kFrameFunctions[] = {
    {"__gc", Collect},
    {"__tostring", Guarded<ToString>},
    {"x", Guarded<X>},
    {"y", Guarded<Y>},
    {"top", Guarded<EdgeMethod<kTop>>},
    {"bottom", Guarded<EdgeMethod<kBottom>>},
    {"left", Guarded<EdgeMethod<kLeft>>},
    {"right", Guarded<EdgeMethod<kRight>>},
    {"width", Guarded<SizeMethod<true>>},
    {"height", Guarded<SizeMethod<false>>},
    {"getbounds", Guarded<GetBounds>},
    {"getframe", Guarded<GetFrame>},
    {"getgroupframe", Guarded<GetGroupFrame>},
    {"setname", Guarded<SetName>},
    {"getdom", Guarded<GetDom>},
    {"moveto", Guarded<MoveToMethod>},
    {"moverel", Guarded<MoveRel>},
    {"resize", Guarded<ResizeMethod>},
    {"delete", Guarded<Delete>},
    {"duplicate", Guarded<Duplicate>},
    {"movetolayer", Guarded<MoveToLayer>},
    {"releaseanchored", Guarded<ReleaseAnchored>},
    {"movecontent", Guarded<MoveContent>},
    {"scalecontent", Guarded<ScaleContent>},
    {"aligncontent", Guarded<AlignContent>},
    {"fitcontent", Guarded<FitContent>},
    {"fillcontent", Guarded<FillContent>},
    {"fitframetocontent", Guarded<FitFrameToContent>},
    {"contentwidth", Guarded<ContentSize<true>>},
    {"contentheight", Guarded<ContentSize<false>>},
    {"hascontent", Guarded<HasContent>},
    {"applyobjectstyle", Guarded<ApplyObjectStyle>},
    {"applyframestroke", Guarded<ApplyFrameStroke>},
    {"applyframecolor", Guarded<ApplyColour<false>>},
    {"setframecolor", Guarded<ApplyColour<false>>},
    {"applycolor", Guarded<ApplyColour<true>>},
    {"qrcodehyperlink", Guarded<QRCode<TBGraphicUtils::kQRHyperlink>>},
    {"qrcodetext", Guarded<QRCode<TBGraphicUtils::kQRPlainText>>},
    {"qrcodevcard", Guarded<QRCodeVCard>},
    {"datamatrix", Guarded<DataMatrix>},
    {"inserthttpimage", Guarded<InsertHTTPImage>},
    {"setimageindex", Guarded<SetImageIndex>},
    {"updatecontent", Guarded<UpdateContent>},
    {"setcomputedfieldcommand", Guarded<SetComputedFieldCommand>},
    {nullptr, nullptr},
};

// Leaves the metatable on the stack. It is filled on first use and recognised afterwards by its
// "x" entry, read raw so that no metamethod answers for it. If "x" were dropped from
// kFrameFunctions, the table would be filled again at each push.
void PushMetatable(lua_State* state)
{
    TBLUACommandProcessor::PushTypeMetatable(state, "FRAME");
    lua_pushliteral(state, "x");
    const bool filled = lua_rawget(state, -2) == LUA_TFUNCTION;
    lua_pop(state, 1);
    if (!filled) luaL_setfuncs(state, kFrameFunctions, 0);
}

void PushFrameData(lua_State* state, TBLUAFRAMEData* data)
{
    // The userdata holds just a pointer. The pointer is stored before the metatable is attached,
    // because from then on Collect may run and would delete whatever the slot contains.
    auto** slot = static_cast<TBLUAFRAMEData**>(lua_newuserdata(state, sizeof(TBLUAFRAMEData*)));
    *slot = data;
    PushMetatable(state);
    lua_setmetatable(state, -2);
}

}  // namespace scriptframemethods

// For frames measured from their page. The new object belongs to the Lua value left on the stack,
// and the C++ side must not delete it.
void TBLUACommandProcessor::l_FRAME_constructor(lua_State* state, const UIDRef& item)
{
    scriptframemethods::PushFrameData(state, new TBLUAFRAMEData(item));
}

// For frames inside a rule: the origin fixes where their coordinates start, and the container is
// passed on to copies by duplicate.
void TBLUACommandProcessor::l_FRAME_constructor(lua_State* state, const UIDRef& item, const PMPoint& origin,
                                                const UIDRef& container)
{
    scriptframemethods::PushFrameData(state, new TBLUAFRAMEData(item, origin, container));
}

// Lua's own checks: callers outside a guarded handler (the rule object's) may use them too.
TBLUAFRAMEData* TBLUACommandProcessor::l_CheckFRAME(lua_State* state, int32 index)
{
    // Raises Lua's type error for anything but a FRAME, yet can still return null for one already
    // collected. Callers have to test the pointer, as DataAt does.
    return *static_cast<TBLUAFRAMEData**>(luaL_checkudata(state, index, kFrameType));
}

// A value of another type raises an error here and does not answer false. False is left for a
// FRAME whose slot has been emptied.
bool16 TBLUACommandProcessor::l_IsFRAME(lua_State* state, int32 index)
{
    return *static_cast<TBLUAFRAMEData**>(luaL_checkudata(state, index, kFrameType)) != nullptr;
}

// The global FRAME is the metatable itself, filled here at the latest, so scripts can reach the
// methods as FRAME.moveto and the like.
void TBLUACommandProcessor::RegisterFRAME(lua_State* state)
{
    scriptframemethods::PushMetatable(state);
    lua_setglobal(state, "FRAME");
}
