// The commands of a template item's script label that place, size, turn, scale and style the
// populated item, or the picture in it, from the product's fields.

#include "TBProductStyle.h"
#include "TBScriptLabelCommands.h"
#include "TBTemplateStyles.h"

#include "ITBField.h"
#include "ITBGraphicUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBXMLNode.h"
#include "TBProjectRecordHelper.h"
#include "TBStringUtils.h"

#include "base/PMMatrix.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/ITransformFacade.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace TBScriptLabelCommands {

// A missing mandatory attribute leaves here as a RuleViolationException, not as a TBError.
// AsCommand handles both, so calls belong inside its body.
PMString Attribute(ITBXMLNode* command, const char* name, bool16 mandatory)
{
    TBXMLClassMapper mapper(command, ITBXMLClassMapper::eRead);
    PMString value;
    mapper.ReadWriteAttribute(Word(name), value, mandatory);
    value.SetTranslatable(kFalse);
    return value;
}

ITBField* Field(ITBProductGroupWrapper* product, const char* attribute, const PMString& name)
{
    if (name.IsEmpty()) return nullptr;
    // A null product is reported in the same way as a product that lacks the field.
    ITBField* field = product ? product->GetFieldByNameIgnoringWhiteSpace(name) : nullptr;
    if (!field) throw TBError(kTBScriptLabelFieldMissingErr, Word(attribute), name);
    return field;
}

// Negative lengths pass through: moves and offsets use them, while ReadSize turns them down for
// sizes.
PMReal Length(ITBField* field, const PMString& name, bool16 horizontal, IDataBase* db)
{
    PMString text = field->GetFormattedContent();
    text.SetTranslatable(kFalse);
    PMReal points = 0.0;
    if (TBStringUtils::ConvertStringToPoints(text, points, horizontal, db) != kSuccess)
        throw TBError(kTBFittingLengthErr, name, text);
    return points;
}

PMReal Number(ITBField* field, const PMString& name)
{
    PMString text = field->GetFormattedContent();
    text.SetTranslatable(kFalse);
    bool failed = false;
    const double value = text.GetAsDouble(&failed);
    if (failed) throw TBError(kTBFittingLengthErr, name, text);
    return value;
}

PMRect Bounds(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) throw TBError(__FILE__, __LINE__);
    return geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

PMRect Bounds(const UIDList& items)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) throw TBError(__FILE__, __LINE__);
    return geometry->GetItemsBounds(items, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

void Check(ErrorCode result)
{
    if (result == kSuccess) return;
    // The text is taken before the code is reset, because it belongs to the very error being
    // cleared.
    const PMString why = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    throw TBError(kTBMessageErr, why);
}

void Translate(const UIDList& items, const PMPoint& about, PMReal dx, PMReal dy)
{
    Utils<ITransformFacade> transform;
    if (!transform) throw TBError(__FILE__, __LINE__);
    Check(transform->TransformItems(items, Transform::PasteboardCoordinates(), Transform::TransformOrigin::At(about),
                                    Transform::TransformValue::TranslateBy(dx, dy)));
}

}  // namespace TBScriptLabelCommands

using namespace TBScriptLabelCommands;

namespace {

// In points; keeps rounding noise in computed bounds from counting as an item that sticks out of
// the template.
constexpr double kGeometryTolerance = 1e-8;

// The template's items that are still there.
UIDList ExistingItems(const UIDList& items)
{
    // The stored list may still name items that have since been deleted, so it is filtered before
    // it goes to a geometry or transform call. A list without a database yields an empty one.
    IDataBase* db = items.GetDataBase();
    UIDList out(db);
    for (int32 i = 0; i < items.Length(); ++i)
        if (db && db->IsValidUID(items[i])) out.Append(items[i]);
    return out;
}

// Width and height of a "resize" or "imageresize": 0 for a dimension not given.
void ReadSize(ITBXMLNode* command, ITBProductGroupWrapper* product, IDataBase* db, PMReal& width, PMReal& height)
{
    // Zero doubles as the mark for "not given", so a field whose content is 0 is treated as if its
    // attribute were absent. With a width of 0 and a height of 40, ResizeAbout sets the height
    // alone.
    const PMString widthName = Attribute(command, "widthfield", kFalse);
    const PMString heightName = Attribute(command, "heightfield", kFalse);
    ITBField* widthField = Field(product, "widthfield", widthName);
    ITBField* heightField = Field(product, "heightfield", heightName);
    width = widthField ? Length(widthField, widthName, kTrue, db) : 0.0;
    height = heightField ? Length(heightField, heightName, kFalse, db) : 0.0;
    // A negative width can only have come from a field, so widthField is not null here; the same
    // holds for the height below.
    if (width < 0.0) throw TBError(kTBFittingLengthErr, widthName, widthField->GetFormattedContent());
    if (height < 0.0) throw TBError(kTBFittingLengthErr, heightName, heightField->GetFormattedContent());
}

// Resizes to the size given about `anchor`; true when the width alone was given.
bool16 ResizeAbout(const UIDRef& item, const PMPoint& anchor, PMReal width, PMReal height)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) throw TBError(__FILE__, __LINE__);
    const auto resize = [&](const Geometry::ResizeValue& value) {
        Check(geometry->ResizeItems(UIDList(item), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                                    Transform::TransformOrigin::At(anchor), value));
    };
    // The case with both dimensions has to be tested first, since either single test below would
    // also match it and drop the other dimension.
    if (width != 0.0 && height != 0.0) {
        resize(Geometry::ResizeValue::To(width, height));
        return kFalse;
    }
    if (width != 0.0) {
        resize(Geometry::ResizeValue::ToWidth(width));
        return kTrue;
    }
    if (height != 0.0) {
        resize(Geometry::ResizeValue::ToHeight(height));
        return kFalse;
    }
    // Reached when neither dimension is usable, whether the attributes were left out or both
    // fields contain 0.
    throw TBError(kTBScriptLabelNoSizeErr);
}

UIDRef FirstChild(IHierarchy* item)
{
    // The null reference has no database, and that is what the callers test to learn that there is
    // no child.
    if (!item || item->GetChildCount() < 1) return UIDRef::gNull;
    return UIDRef(::GetDataBase(item), item->GetChildUID(0));
}

}  // namespace

PMPoint TBProductStyle::FindTopLeftPoint() const
{
    // The corner of the rectangle around all remaining items, which need not be the corner of any
    // single one of them.
    return Bounds(ExistingItems(fItems)).LeftTop();
}

// The fields give the item's position relative to the template's top-left corner, not a distance
// from where it stands. A missing field counts as 0, so leaving out xfield puts the item on the
// template's left edge instead of keeping its x.
void TBProductStyle::MoveTo_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command)
{
    // The shift of the template and the move are one step: a failure takes both back.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    try {
        AsCommand("move", [&] {
            IDataBase* db = ::GetDataBase(item);
            const PMString xName = Attribute(command, "xfield", kFalse);
            const PMString yName = Attribute(command, "yfield", kFalse);
            ITBField* xField = Field(product, "xfield", xName);
            ITBField* yField = Field(product, "yfield", yName);
            const PMReal x = xField ? Length(xField, xName, kTrue, db) : 0.0;
            const PMReal y = yField ? Length(yField, yName, kFalse, db) : 0.0;

            const UIDList items = ExistingItems(fItems);
            const PMRect templateBounds = Bounds(items);
            const UIDRef frame = ::GetUIDRef(item);
            PMPoint corner = Bounds(frame).LeftTop();
            PMPoint target = FindTopLeftPoint() + PMPoint(x, y);
            // Outside usage context 0, a target left of or above the template pushes the whole
            // template right or down first. With the template's corner at (100, 50) and offsets
            // -20 and 30, the target (80, 80) gives a shift of (20, 0). The items move right by 20
            // and the target becomes (100, 80), so the item ends 20 left of the old left edge's
            // new place, and nothing lies left of 100 on its account.
            if (fUsageContext != 0) {
                PMPoint shift(0.0, 0.0);
                if (target.X() < templateBounds.Left() - kGeometryTolerance)
                    shift.X() = templateBounds.Left() - target.X();
                if (target.Y() < templateBounds.Top() - kGeometryTolerance)
                    shift.Y() = templateBounds.Top() - target.Y();
                if (shift.X() != 0.0 || shift.Y() != 0.0) {
                    Translate(items, corner, shift.X(), shift.Y());
                    // The item is taken to have moved along with the template, so its remembered
                    // corner and its target must both follow the shift; otherwise the final move
                    // would be wrong by that amount.
                    corner = corner + shift;
                    target = target + shift;
                }
            }
            Translate(UIDList(frame), corner, target.X() - corner.X(), target.Y() - corner.Y());
        });
    } catch (...) {
        // Catching everything makes sure the sequence is closed on each way out. AsCommand has
        // already wrapped command errors by now, so the exception is passed on as it is.
        CmdUtils::AbortCommandSequence(sequence);
        throw;
    }
    CmdUtils::EndCommandSequence(sequence);
}

void TBProductStyle::ResizeTo_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command,
                                          bool16& resizedWidthOnly)
{
    // Cleared before anything can throw, so the caller does not read a stale value after a
    // failure.
    resizedWidthOnly = kFalse;
    AsCommand("resize", [&] {
        const UIDRef frame = ::GetUIDRef(item);
        PMString anchorName = Attribute(command, "anchorpoint", kFalse);
        PMString refit = Attribute(command, "reapplyfitting", kFalse);
        refit.ToLower();
        PMReal width = 0.0, height = 0.0;
        ReadSize(command, product, frame.GetDataBase(), width, height);

        const PMRect bounds = Bounds(frame);
        // The top-left corner is the fallback for a missing anchor name and also for an unknown
        // one, which raises no error here, unlike the reference point in Rotate_SCRIPTLABEL.
        PMPoint anchor = bounds.LeftTop();
        if (anchorName == Word("leftbottom"))
            anchor = PMPoint(bounds.Left(), bounds.Bottom());
        else if (anchorName == Word("rightbottom"))
            anchor = bounds.RightBottom();
        else if (anchorName == Word("righttop"))
            anchor = PMPoint(bounds.Right(), bounds.Top());
        // The anchor is the point that stays put. A frame reaching from x = 0 to x = 100, set to
        // width 60 about "rightbottom", then reaches from 40 to 100.
        resizedWidthOnly = ResizeAbout(frame, anchor, width, height);

        if (refit == Word("true")) {
            InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
            TBProjectRecordHelper helper;
            UIDRef content;
            Utils<ITBGraphicUtils> graphics;
            Utils<ITBImageFieldImport> images;
            // The conditions run from left to right: the helper must be initialised before its
            // record and field are read, and the content must be found before it can be fitted.
            // When one of them fails, the refit is skipped and the new size stands.
            if (data && graphics && images &&
                helper.Initialise(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), 0) &&
                graphics->GetContentUIDRef(frame, content))
                images->ApplyPictureOptions(helper.GetRecord(), helper.GetField(), frame, content,
                                            ITBImageFieldImport::kImportContext, nullptr);
        }
        // The outcome of the refit is not checked, and a host error it leaves behind is cleared
        // here, so the command then still counts as done.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    });
}

// Sizes the item's first child about that child's own top-left corner and leaves the frame as it
// is. An item without a child, or a child with empty bounds, raises the internal error.
void TBProductStyle::ImageResize_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command)
{
    AsCommand("resize", [&] {
        PMReal width = 0.0, height = 0.0;
        ReadSize(command, product, ::GetDataBase(item), width, height);
        const UIDRef picture = FirstChild(item);
        if (!picture.GetDataBase()) throw TBError(__FILE__, __LINE__);
        const PMRect bounds = Bounds(picture);
        if (bounds == kEmptyRect) throw TBError(__FILE__, __LINE__);
        ResizeAbout(picture, bounds.LeftTop(), width, height);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    });
}

void TBProductStyle::Rotate_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command)
{
    AsCommand("rotate", [&] {
        const PMString fieldName = Attribute(command, "field", kTrue);
        const PMString point = Attribute(command, "referencepoint", kFalse);
        ITBField* field = Field(product, "field", fieldName);
        // Field returns null only for an empty name, so this catches an attribute that is present
        // but has no value.
        if (!field) throw TBError(kTBScriptLabelFieldMissingErr, Word("field"), fieldName);
        const PMReal angle = Number(field, fieldName);

        static const struct {
            const char* name;
            PMRect::PointIndex index;
        } kPoints[] = {
            {"middletop", PMRect::kTopCenter},
            {"leftmiddle", PMRect::kLeftCenter},
            {"middlebottom", PMRect::kBottomCenter},
            {"rightmiddle", PMRect::kRightCenter},
            {"lefttop", PMRect::kTopLeft},
            {"righttop", PMRect::kTopRight},
            {"rightbottom", PMRect::kBottomRight},
            {"leftbottom", PMRect::kBottomLeft},
            {"center", PMRect::kCenter},
        };
        PMRect::PointIndex index = PMRect::kCenter;
        // No reference point means the centre, while a name not in the table is an error, raised
        // before the item is touched.
        bool known = point.IsEmpty();
        for (const auto& entry : kPoints)
            if (point == Word(entry.name)) {
                index = entry.index;
                known = true;
            }
        if (!known) throw TBError(kTBScriptLabelReferencePointErr, point);

        const UIDRef frame = ::GetUIDRef(item);
        const PMRect bounds = Bounds(frame);
        const UIDList items = ExistingItems(fItems);
        // Measured before the turn, because the check afterwards needs the template's old corner
        // to compare with and to return to.
        const PMRect before = Bounds(items);
        PMMatrix turn;
        // The sign is flipped: a field content of 30 becomes a matrix rotation of -30.
        turn.Rotate(-angle);
        Utils<ITransformFacade> transform;
        if (!transform) throw TBError(__FILE__, __LINE__);
        // The pivot comes from the bounds before this turn, so for an item that is already rotated
        // it is a point of the surrounding rectangle, not of the item's own outline.
        Check(transform->TransformItems(UIDList(frame), Transform::PasteboardCoordinates(),
                                        Transform::TransformOrigin::At(bounds.GetPoint(index)),
                                        Transform::TransformValue::Matrix(turn)));
        const PMRect after = Bounds(ExistingItems(fItems));
        // Going past either edge is enough, and the correction then covers both axes. With the
        // corner at (100, 50) before and (92, 55) after, all items move by (8, -5), which brings
        // the corner back to (100, 50). A corner that moves only inward is left alone.
        const bool outside =
            after.Left() < before.Left() - kGeometryTolerance || after.Top() < before.Top() - kGeometryTolerance;
        // The template keeps its top-left corner where the turned item would push past it.
        if (outside && fUsageContext != 0)
            Translate(items, before.LeftTop(), before.Left() - after.Left(), before.Top() - after.Top());
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    });
}

void TBProductStyle::ImageOffset_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command)
{
    AsCommand("imageoffset", [&] {
        IDataBase* db = ::GetDataBase(item);
        const PMString xName = Attribute(command, "xoffset", kTrue);
        const PMString yName = Attribute(command, "yoffset", kTrue);
        ITBField* xField = Field(product, "xoffset", xName);
        ITBField* yField = Field(product, "yoffset", yName);
        if (!xField) throw TBError(kTBScriptLabelFieldMissingErr, Word("xoffset"), xName);
        if (!yField) throw TBError(kTBScriptLabelFieldMissingErr, Word("yoffset"), yName);
        // Both lengths are read before the item is looked at, so a bad field is reported even for
        // an item that has no picture to move.
        const PMReal x = Length(xField, xName, kTrue, db);
        const PMReal y = Length(yField, yName, kFalse, db);
        if (item->GetChildCount() != 1) return;
        // Only a picture moves: a text frame's one child is its text.
        const UIDRef picture = FrameUtils::GetGraphicContent(::GetUIDRef(item));
        if (!picture.GetDataBase()) return;
        // The offset counts from the frame's corner, not from the picture's present place. With
        // the frame at (100, 50) and offsets 5 and 10, the picture's corner goes to (105, 60)
        // wherever it was, so running the command again changes nothing.
        const PMPoint target = Bounds(::GetUIDRef(item)).LeftTop() + PMPoint(x, y);
        const PMPoint corner = Bounds(picture).LeftTop();
        // Only the move is covered: its error stops here and never reaches AsCommand, and Check
        // has already cleared the host's code for a refused transform. A failure in the Bounds
        // calls above still fails the command.
        try {
            Translate(UIDList(picture), corner, target.X() - corner.X(), target.Y() - corner.Y());
        } catch (const TBError&) {
            // A picture that cannot be moved keeps its place.
        }
    });
}

void TBProductStyle::ObjectStyle_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command)
{
    AsCommand("objectstyle", [&] {
        const PMString fieldName = Attribute(command, "field", kTrue);
        ITBField* field = Field(product, "field", fieldName);
        if (!field) throw TBError(kTBScriptLabelFieldMissingErr, Word("field"), fieldName);
        // The field's content is the name of the style to apply; the field's own name goes along
        // as a separate argument.
        TBTemplateStyles(fDataBase).ApplyObjectStyle(item, fieldName, field->GetFormattedContent());
    });
}

void TBProductStyle::Scale_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command)
{
    AsCommand("scale", [&] {
        const PMString xName = Attribute(command, "xscale", kTrue);
        const PMString yName = Attribute(command, "yscale", kTrue);
        ITBField* xField = Field(product, "xscale", xName);
        ITBField* yField = Field(product, "yscale", yName);
        if (!xField) throw TBError(kTBScriptLabelFieldMissingErr, Word("xscale"), xName);
        if (!yField) throw TBError(kTBScriptLabelFieldMissingErr, Word("yscale"), yName);
        // The fields hold percentages: 150 gives a factor of 1.5, and 100 leaves that direction
        // unchanged.
        const PMReal x = Number(xField, xName) / 100.0;
        const PMReal y = Number(yField, yName) / 100.0;
        Utils<ITransformFacade> transform;
        Utils<IPageItemTypeUtils> types;
        if (!transform || !types) throw TBError(__FILE__, __LINE__);
        const UIDRef frame = ::GetUIDRef(item);
        // A frame showing a picture scales the picture; any other item scales as a whole,
        // about its top-left corner.
        UIDRef target = frame;
        if (types->IsGraphicFrame(frame)) target = FirstChild(item);
        // A picture frame that is still empty has no child, so the command ends here without an
        // error and the frame itself is not scaled in its place.
        if (!target.GetDataBase()) return;
        Check(transform->TransformItems(UIDList(target), Transform::PasteboardCoordinates(),
                                        Transform::TransformOrigin(), Transform::TransformValue::ScaleBy(x, y)));
    });
}
