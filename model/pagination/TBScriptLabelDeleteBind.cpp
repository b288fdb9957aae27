// The commands of a template item's script label that wait until every item is populated:
// "delete" when the item overlaps another named one, "bind" to another named item's bottom.

#include "TBProductStyle.h"
#include "TBScriptLabelCommands.h"
#include "TBScriptLabels.h"

#include "ITBXMLNode.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

using namespace TBScriptLabelCommands;

// A missing attribute, an unknown name or a named item that is already gone leaves this item in
// place without an error. The body does not run inside AsCommand, so a TBError from Bounds reaches
// the caller unwrapped.
void TBScriptLabels::Delete_SCRIPTLABEL(IHierarchy* item, ITBXMLNode* command)
{
    PMString name;
    if (!command->GetAttributeValueByName(Word("ifoverlapswith"), name) || name.IsEmpty()) return;
    const UIDRef frame = ::GetUIDRef(item);
    const PMRect own = Bounds(frame);
    const UID other = PostProcess_FindByName(name);
    IDataBase* db = frame.GetDataBase();
    if (!other.IsValid() || !db->IsValidUID(other)) return;
    // The test compares bounding rectangles, so two items can count as overlapping although their
    // outlines do not touch.
    if (!Intersects(own, Bounds(UIDRef(db, other)))) return;
    if (!fStyle) throw TBError(__FILE__, __LINE__);
    // The item is marked invalid only when the style reports it deleted; its reference was taken
    // beforehand, so the UID is still at hand.
    if (fStyle->ActionDelete(item)) PostProcess_MarkAsInvalid(frame.GetUID());
}

void TBScriptLabels::Bind_SCRIPTLABEL(IHierarchy* item, ITBXMLNode* command)
{
    AsCommand("bind", [&] {
        const UIDRef frame = ::GetUIDRef(item);
        IDataBase* db = frame.GetDataBase();
        const PMRect start = Bounds(frame);
        const auto named = [&](const char* attribute, const PMString& name) {
            // Unlike in the delete command, a name that leads to no existing item is an error
            // here.
            const UID other = PostProcess_FindByName(name);
            if (!other.IsValid() || !db->IsValidUID(other))
                throw TBError(kTBScriptLabelFieldMissingErr, Word(attribute), name);
            return Bounds(UIDRef(db, other));
        };
        const PMString toBottom = Attribute(command, "tobottom", kFalse);
        if (!toBottom.IsEmpty()) {
            // With the other item's bottom at 300 and this top at 120, the item moves down by 180
            // and its top lands on 300.
            const PMReal dy = named("tobottom", toBottom).Bottom() - start.Top();
            if (dy != 0.0) {
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                Translate(UIDList(frame), start.LeftTop(), 0.0, dy);
            }
        }
        const PMString bottomToBottom = Attribute(command, "bottomtobottom", kFalse);
        if (!bottomToBottom.IsEmpty()) {
            const PMReal height = named("bottomtobottom", bottomToBottom).Bottom() - start.Top();
            // A named bottom at or above this item's top gives no usable height, and the item then
            // keeps its size without an error.
            if (height > 1e-8) {
                Utils<IGeometryFacade> geometry;
                if (!geometry) throw TBError(__FILE__, __LINE__);
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                Check(geometry->ResizeItems(UIDList(frame), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                                            Transform::TransformOrigin::At(start.LeftTop()),
                                            Geometry::ResizeValue::ToHeight(height)));
            }
        }
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    });
}
