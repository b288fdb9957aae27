/*
 * Writes the position, size, rotation, content placement and object style of page items inside a
 * group into fields of the records that the group's content refers to. ProcessHierarchy walks down
 * the tree; at an outermost group it collects the records from the group's frames and stories,
 * takes the group's top left corner as origin and hands both down to the children. For each item
 * below, Update reads the field names from its script label into the members, measures the item
 * and fills those fields in every collected record. Errors travel as TBError to the two public
 * entry points, which show them and return their code.
 */
#include "TBScriptLabelPositionUpdate.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPageItemData.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBFrameProcessorManager.h"
#include "TBProjectRecordHelper.h"
#include "TBRefCountedPtr.h"
#include "TBTextUtils.h"
#include "TBXMLHelpers.h"

#include "base/PMRect.h"
#include "database/IDataBase.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IObjectStyle.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "services/IMeasurementSystem.h"
#include "services/IUnitOfMeasure.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <cmath>

namespace {

constexpr int32 kMillimetresUnit = 1;  // in the session's measurement system

PMString Name(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Throws when the session, its measurement system or the unit is missing, so no length is ever
// written in points by mistake. 72 points come out as 25.4.
PMReal ToMillimetres(const PMReal& points)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IMeasurementSystem> units(
        session ? static_cast<IMeasurementSystem*>(session->QueryInterface(IID_IMEASUREMENTSYSTEM)) : nullptr);
    const IUnitOfMeasure* millimetres = units ? units->GetUnitOfMeasure(kMillimetresUnit) : nullptr;
    if (!millimetres) throw TBError(__FILE__, __LINE__);
    return millimetres->PointsToUnits(points);
}

// The number as the field's definition reads numbers: its thousands separator for ",",
// its decimal separator for ".".
PMString NumberText(const PMReal& value, const ITBFieldDefinition* definition)
{
    PMString text;
    text.AppendNumber(value, 2, kTrue, kTrue);
    if (!definition || definition->GetImportDecimalSeparator() == PMString(".")) return text;
    std::u16string units = text.Units();
    std::u16string localised;
    const std::u16string thousands = definition->GetImportThousandsSeparator().Units();
    for (char16_t unit : units) localised += unit == u',' ? thousands : std::u16string(1, unit);
    std::u16string result;
    const std::u16string decimal = definition->GetImportDecimalSeparator().Units();
    for (char16_t unit : localised) result += unit == u'.' ? decimal : std::u16string(1, unit);
    return PMString(WideString(std::u16string_view(result)));
}

// Answers an empty string for an item without an object style and for a style that is not in the
// database's list. Only a missing style list is an error.
PMString ObjectStyleName(const UIDRef& item)
{
    InterfacePtr<IPageItemAppearance> appearance(item, IID_IPAGEITEMAPPEARANCE);
    if (!appearance || !appearance->GetObjectStyle().IsValid()) return PMString();
    InterfacePtr<IObjectStyleList> styles(ObjectStyleUtils::QueryObjectStyleList(item.GetDataBase()));
    if (!styles) throw TBError(__FILE__, __LINE__);
    for (int32 i = 0; i < styles->GetStyleCount(); ++i) {
        if (styles->GetNthStyleUID(i) != appearance->GetObjectStyle()) continue;
        InterfacePtr<IObjectStyle> style(item.GetDataBase(), styles->GetNthStyleUID(i), IID_IOBJECTSTYLE);
        if (!style) return PMString();
        // Works on a copy, so the style keeps its own name: a style Box in a group Ads is reported
        // as "Ads:Box".
        std::u16string units = style->GetName().Units();
        // A style inside a style group names its group first, joined by the group separator.
        for (char16_t& unit : units)
            if (unit == ObjectStyleUtils::kGroupSeparator) unit = u':';
        return PMString(WideString(std::u16string_view(units)));
    }
    return PMString();
}

}  // namespace

// ---- The records of a group ----

void TBScriptLabelPositionUpdate::TBUniqueRecordsTagProcessor::Add(const PMString& projectName, const PMString& key,
                                                                    const PMString& fieldName)
{
    // A tag whose record or field cannot be found is passed over without an error.
    TBProjectRecordHelper helper;
    if (!helper.Initialise(projectName, key, fieldName, 0) || !helper.GetRecord() || !helper.GetField()) return;
    ITBRecord* record = helper.GetRecord();
    // Compares by pointer and keeps each record once, however many tags name it; otherwise Update
    // would go over the same record again for each of them.
    for (int32 i = 0; i < fRecords.Length(); ++i)
        if (fRecords.GetAt(static_cast<uint32>(i)) == record) return;
    fRecords.Append(record);
}

bool16 TBScriptLabelPositionUpdate::TBUniqueRecordsTagProcessor::ProcessTag(ITextModel*, int32, int32,
                                                                             ITBTagBoundsAttrData* startMarker,
                                                                             ITBTagBoundsAttrData*, bool16)
{
    // Only field markers name a record here; other tags are ignored and the walk goes on.
    if (startMarker && startMarker->IsFieldMarker())
        Add(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName());
    return kTrue;
}

bool16 TBScriptLabelPositionUpdate::TBUniqueRecordsTagProcessor::ProcessAdornedFrame(const UIDRef&,
                                                                                      ITBPageItemData* data)
{
    // The same rule as for text tags: only frames that stand for a field add a record.
    if (data && data->GetType() == ITBPageItemData::kFieldFrame)
        Add(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName());
    return kTrue;
}

// ---- The run ----

ErrorCode TBScriptLabelPositionUpdate::ProcessDocument(const UIDRef& document)
{
    // The first TBError ends the run for the remaining spreads as well. Fields filled before it
    // are not set back here.
    try {
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        if (!spreads) throw TBError(__FILE__, __LINE__);
        for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<IHierarchy> spread(document.GetDataBase(), spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
            if (!spread) throw TBError(__FILE__, __LINE__);
            // The walk starts without records, so nothing is written until it enters a group.
            ProcessHierarchy(spread, PMPoint(0, 0), nullptr, kFalse);
        }
    } catch (const TBError& error) {
        CAlert::ErrorAlert(error.GetErrorText());
        return error.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBScriptLabelPositionUpdate::ProcessHierarchy(const UIDRef& pageItem)
{
    InterfacePtr<IHierarchy> item(pageItem, IID_IHIERARCHY);
    // An item without a hierarchy has nothing to walk and counts as success.
    if (!item) return kSuccess;
    try {
        ProcessHierarchy(item, PMPoint(0, 0), nullptr, kFalse);
    } catch (const TBError& error) {
        CAlert::ErrorAlert(error.GetErrorText());
        return error.GetErrorCode();
    }
    return kSuccess;
}

void TBScriptLabelPositionUpdate::ProcessHierarchy(IHierarchy* item, const PMPoint& origin,
                                                   TBRefCountedList<ITBRecord>* records, bool16 insideGroup)
{
    const UIDRef ref = ::GetUIDRef(item);
    Utils<IPageItemTypeUtils> types;
    // Only the outermost group sets the origin and the records. A group nested in it is treated
    // like any other item: it can carry a label itself, and its children are still measured from
    // the outer group's corner. The outermost group is not measured.
    if (!insideGroup && types && types->IsGroup(ref)) {
        const PMPoint groupOrigin = FindTopLeftPoint(ref);
        // Lives on the stack and is lent to the children by pointer, which holds because the whole
        // subtree is finished before this block is left.
        TBRefCountedList<ITBRecord> groupRecords;
        TBUniqueRecordsTagProcessor collector(groupRecords);
        TBFrameProcessorManager frames(ref);
        frames.ProcessFrames(&collector);
        UIDList textFrames(ref.GetDataBase());
        // Threaded frames in the group lead to the same story more than once; the duplicate test
        // in Add makes the repeated walk harmless. All records must be known before the children
        // are processed, as each child writes to the full list.
        item->GetDescendents(&textFrames, IID_IMULTICOLUMNTEXTFRAME, kFalse);
        for (int32 i = 0; i < textFrames.Length(); ++i) {
            InterfacePtr<IMultiColumnTextFrame> columns(textFrames.GetRef(i), IID_IMULTICOLUMNTEXTFRAME);
            if (!columns) throw TBError(__FILE__, __LINE__);
            TBTextUtils::ProcessTextModel(columns->GetTextModelRef(), &collector,
                                          TBTextUtils::eAllButTablesInsideFields);
        }
        ProcessHierarchyChildren(item, groupOrigin, &groupRecords, kTrue);
        return;
    }
    // Outside a group the records are null and Update returns at once, so this call has an effect
    // only below a group.
    Update(origin, ref, records);
    ProcessHierarchyChildren(item, origin, records, insideGroup);
}

void TBScriptLabelPositionUpdate::ProcessHierarchyChildren(IHierarchy* item, const PMPoint& origin,
                                                           TBRefCountedList<ITBRecord>* records, bool16 insideGroup)
{
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (!child) throw TBError(__FILE__, __LINE__);
        ProcessHierarchy(child, origin, records, insideGroup);
    }
}

PMPoint TBScriptLabelPositionUpdate::FindTopLeftPoint(const UIDRef& group)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) throw TBError(__FILE__, __LINE__);
    // Taken in pasteboard coordinates because Measure places an item's corner in the same system;
    // only then can the two be subtracted.
    const PMRect bounds = geometry->GetItemBounds(group, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    return PMPoint(bounds.Left(), bounds.Top());
}

PMString TBScriptLabelPositionUpdate::GetScriptLabel(const UIDRef& item)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    if (!label) return PMString();
    PMString text = label->GetTag(Name(IScriptLabel::kDefaultScriptLabelKey));
    // Stripped because the caller tests for the opening tag at the very first character; a leading
    // space or line break would hide it.
    text.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    return text;
}

bool16 TBScriptLabelPositionUpdate::GetUpdateFieldsFromScriptLabel(const UIDRef& item)
{
    const PMString label = GetScriptLabel(item);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An ordinary label written for another purpose is turned away here, before the parser could
    // report it as an error.
    if (label.IsEmpty() || label.Units().rfind(u"<tbscript>", 0) != 0) return kFalse;
    const std::string bytes = LabelXMLBytes(label);
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) throw TBError(__FILE__, __LINE__);
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size()))) {
        PMString reason;
        parser->GetErrorString(reason);
        reason.SetTranslatable(kFalse);
        throw TBError(kTBTableLabelParseErr, reason);
    }
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* script = root ? root->GetUniqueChildNode(Name("tbscript"), kFalse) : nullptr;
    ITBXMLNode* update = script ? script->GetUniqueChildNode(Name("update"), kFalse) : nullptr;
    // On this and the earlier kFalse answer the members still hold the names read from a former
    // item. They may be used only after kTrue.
    if (!update) return kFalse;

    // The members are shared by all the items of a run. Without clearing them, an item whose label
    // has only a move command would also write its width into the field the previous item named
    // for a resize.
    for (PMString* name : {&fXField, &fYField, &fWidthField, &fHeightField, &fImageWidthField, &fImageHeightField,
                           &fRotationField, &fObjectStyleField, &fXOffsetField, &fYOffsetField})
        name->Clear();
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    for (int32 i = 0; i < update->NoOfChildren(); ++i) {
        ITBXMLNode* command = update->GetNthChild(i);
        if (!command) continue;
        TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(command, ITBXMLClassMapper::eRead),
                                                  kTrue);
        if (!mapper.get()) throw TBError(__FILE__, __LINE__);
        const PMString& element = command->GetName();
        // Reads one attribute of the current command into the member passed in. A label with a
        // single move command thus fills fXField and fYField and leaves the other names empty,
        // which PopulateField takes as not wanted.
        const auto read = [&](const char* attribute, PMString& into) {
            mapper->ReadWriteAttribute(Name(attribute), into, kFalse);
        };
        if (element == Name("move")) {
            read("xfield", fXField);
            read("yfield", fYField);
        } else if (element == Name("resize")) {
            read("widthfield", fWidthField);
            read("heightfield", fHeightField);
        } else if (element == Name("imageresize")) {
            read("widthfield", fImageWidthField);
            read("heightfield", fImageHeightField);
        } else if (element == Name("rotate")) {
            read("field", fRotationField);
        } else if (element == Name("objectstyle")) {
            read("field", fObjectStyleField);
        } else if (element == Name("offset")) {
            read("xoffset", fXOffsetField);
            read("yoffset", fYOffsetField);
        } else {
            // An unknown command stops the run with its name in the message, instead of being
            // skipped. The name is copied because the node hands it out as const.
            PMString named(element);
            named.SetTranslatable(kFalse);
            throw TBError(kTBScriptLabelUnknownCommandErr, named);
        }
    }
    return kTrue;
}

TBScriptLabelPositionUpdate::Measurements TBScriptLabelPositionUpdate::Measure(const UIDRef& item,
                                                                              const PMPoint& origin)
{
    // A part whose interfaces are missing is not filled in below and keeps the value Measurements
    // starts with.
    Measurements m;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    const PMMatrix toPasteboard = ::InnerToPasteboardMatrix(hierarchy);
    m.fRotation = toPasteboard.GetRotationAngle();
    if (geometry && transform) {
        const PMRect inner = geometry->GetPathBoundingBox();
        // The unturned corner: the turn is taken out about the corner itself.
        const PMPoint corner = toPasteboard.Transform(PMPoint(inner.Left(), inner.Top()));
        // With the group's corner at (100, 50) and the item's at (130, 90), the position is (30,
        // 40), still in points.
        m.fX = corner.X() - origin.X();
        m.fY = corner.Y() - origin.Y();
        // Size comes from the item's own untransformed box times its scale, so a turn does not
        // change it: a box of 100 by 50 at scale 2 gives 200 by 100 at any angle. The absolute
        // value keeps a flipped item, whose scale is negative, from getting a negative size.
        m.fWidth = inner.Width() * std::abs(::ToDouble(toPasteboard.GetXScale()));
        m.fHeight = inner.Height() * std::abs(::ToDouble(toPasteboard.GetYScale()));
    }
    // The first child is taken as the content. An item without children gets no image size and no
    // offset.
    InterfacePtr<IHierarchy> content(hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->QueryChild(0) : nullptr);
    InterfacePtr<IGeometry> contentGeometry(content, IID_IGEOMETRY);
    InterfacePtr<ITransform> contentTransform(content, IID_ITRANSFORM);
    if (geometry && contentGeometry && contentTransform) {
        const PMRect image = contentGeometry->GetPathBoundingBox();
        const PMMatrix toItem = contentTransform->GetInnerToParentMatrix();
        const PMReal width = image.Width() * std::abs(::ToDouble(toItem.GetXScale()));
        const PMReal height = image.Height() * std::abs(::ToDouble(toItem.GetYScale()));
        m.fImageWidth = width;
        m.fImageHeight = height;
        // The content's own turn is taken out about its centre.
        const PMPoint centre = toItem.Transform(PMPoint((image.Left() + image.Right()) / 2,
                                                        (image.Top() + image.Bottom()) / 2));
        const PMRect inner = geometry->GetPathBoundingBox();
        // Example: content of 200 by 100 at scale 0.5 measures 100 by 50. If its centre lands at
        // (60, 35) in an item whose box starts at (0, 0), the offset is 60 - 50 = 10 across and 35
        // - 25 = 10 down.
        m.fXOffset = centre.X() - width / 2 - inner.Left();
        m.fYOffset = centre.Y() - height / 2 - inner.Top();
    }
    m.fObjectStyle = ObjectStyleName(item);
    return m;
}

void TBScriptLabelPositionUpdate::Update(const PMPoint& origin, const UIDRef& item,
                                         TBRefCountedList<ITBRecord>* records)
{
    // The order of the tests matters for speed only: without records the label is not parsed at
    // all. An item without a usable label is left alone.
    if (!records || !GetUpdateFieldsFromScriptLabel(item)) return;
    // Measured once and written to every record of the group. If a label names one field for two
    // values, the later call in the loop decides what it holds.
    const Measurements m = Measure(item, origin);
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(static_cast<uint32>(i));
        PopulateField(fXField, record, m.fX, kTrue);
        PopulateField(fYField, record, m.fY, kTrue);
        PopulateField(fWidthField, record, m.fWidth, kTrue);
        PopulateField(fHeightField, record, m.fHeight, kTrue);
        // An angle and not a length, so it is written without conversion.
        PopulateField(fRotationField, record, m.fRotation, kFalse);
        PopulateField(fXOffsetField, record, m.fXOffset, kTrue);
        PopulateField(fYOffsetField, record, m.fYOffset, kTrue);
        PopulateField(fImageWidthField, record, m.fImageWidth, kTrue);
        PopulateField(fImageHeightField, record, m.fImageHeight, kTrue);
    }
    if (fObjectStyleField.IsEmpty()) return;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(static_cast<uint32>(i));
        ITBField* field = record->GetFieldByName(fObjectStyleField);
        // An unchanged style is not marked as edited. An item without a style has an empty name,
        // and that replaces whatever the field held.
        if (!field || field->GetContent() == m.fObjectStyle) continue;
        field->SetContent(m.fObjectStyle, ITBField::kContentSourceDefault, record);
        field->SetUpdatedByUser(kTrue);
    }
}

void TBScriptLabelPositionUpdate::PopulateField(const PMString& fieldName, ITBRecord* record, const PMReal& value,
                                                bool16 inMillimetres) const
{
    // An empty name means that the label did not ask for this value. A name the record does not
    // have is passed over in the same way, so one label can serve records with different fields.
    if (fieldName.IsEmpty()) return;
    ITBField* field = record->GetFieldByName(fieldName);
    if (field) SetFieldContent(field, record, value, inMillimetres);
}

void TBScriptLabelPositionUpdate::SetFieldContent(ITBField* field, ITBRecord* record, const PMReal& value,
                                                  bool16 inMillimetres)
{
    // The comparison is made on the finished text, in the field's own number format, and not on
    // the value: content of the same value written differently still counts as a change. A failing
    // conversion throws before the field is touched.
    const PMString before = field->GetContent();
    const PMString text = NumberText(inMillimetres ? ToMillimetres(value) : value, field->GetFieldDefinition());
    // A field whose text stays as it was is no edit, the rotation's included.
    if (text == before) return;
    field->SetContent(text, ITBField::kContentSourceDefault, record);
    field->SetUpdatedByUser(kTrue);
}
