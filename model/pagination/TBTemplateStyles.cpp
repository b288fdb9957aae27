/*
 * Gives a template frame the object style, swatches and fitting that a record's field values ask
 * for. ApplyPaginationRules reads the frame's attributes, finds the field each one names and hands
 * its formatted content to the matching Apply method. Those methods resolve the name to a UID,
 * build a host command and run it through ProcessStyleCommand, which raises TBError for a missing
 * or failed command. Commands run one by one, so an error raised late comes after earlier changes
 * have taken effect. ProcessHierarchy_ApplyRuleSet is a separate entry that fills a text frame's
 * story through its rule set.
 */
#include "TBTemplateStyles.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecord.h"
#include "ITBRuleSetFacade.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBRunMessages.h"
#include "TBTemplateFrameFitting.h"
#include "TBTemplateKeys.h"

#include "commands/ICommand.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IObjectStyle.h"
#include "layout/IPathGeometry.h"
#include "layout/IPathUtils.h"
#include "layout/ISwatchUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "user/CAlert.h"
#include "base/RangeData.h"

#include <boost/shared_ptr.hpp>

#include <functional>

namespace {

// The host's text attribute of a stroke colour. The stand-in has none yet: asking for it
// fails as a missing attribute would.
constexpr ClassID kTextAttrStrokeColorClass{0x1B12};

// Used for error texts only: the definition's name wins, the field's own name stands in when there
// is no definition, and a null field gives an empty string instead of a crash.
PMString SwatchFieldName(ITBField* field)
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition ? definition->GetName() : (field ? field->GetName() : PMString());
}

// An unknown name comes back as an invalid UID, not as an error, because the callers differ in
// what they do then: ApplySwatch falls back, the others raise.
UID SwatchNamed(IDataBase* db, const PMString& name)
{
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) throw TBError(__FILE__, __LINE__);
    return graphics->AquireNamedSwatch(db, name);
}

// Takes over the caller's reference to the command. A null command raises here, so callers can
// pass on the result of a creation call unchecked.
void ProcessStyleCommand(ICommand* made, const PMString& swatchName)
{
    InterfacePtr<ICommand> command(made);
    if (!command) throw TBError(__FILE__, __LINE__);
    Utils<ITBCommands> commands;
    if (!commands) throw TBError(__FILE__, __LINE__);
    // Filled by the failing command and passed on, so the error tells the swatch or style name
    // together with the host's reason.
    PMString why;
    if (commands->ProcessCommand(command, kFalse, &why) != kSuccess)
        throw TBError(kTBSwatchNotAppliedErr, swatchName, why);
}

// Null when the attribute utilities are missing; ProcessStyleCommand turns that into an error.
ICommand* StrokeSwatchCmd(const UIDRef& frame, UID swatch)
{
    Utils<IGraphicAttributeUtils> attributes;
    return attributes ? attributes->CreateSwatchAttributeCmd(UIDList(frame), kStrokeSwatchAttrBoss, swatch) : nullptr;
}

}  // namespace

void TBTemplateStyles::ApplyObjectStyle(IHierarchy* frame, const PMString& fieldName, const PMString& styleName) const
{
    // Works on a copy, since the separators are rewritten below; marked untranslatable because it
    // is a name from the data and not a string key.
    PMString fullName(styleName);
    fullName.SetTranslatable(kFalse);
    // Style names are stored with the host's group separator, while the data use colons: in
    // "Group:Subgroup:Style" both colons are replaced, and the comparison is then made on the
    // whole path.
    for (char16_t& unit : fullName.Units())
        if (unit == u':') unit = ObjectStyleUtils::kGroupSeparator;
    if (!ApplyObjectStyle(::GetUIDRef(frame), fullName)) throw TBError(kTBObjectStyleNotFoundErr, fullName, fieldName);
}

bool16 TBTemplateStyles::ApplyObjectStyle(const UIDRef& frame, const PMString& fullName) const
{
    // Without a template database the frame's own document supplies the styles.
    InterfacePtr<IObjectStyleList> styles(
        ObjectStyleUtils::QueryObjectStyleList(fDataBase ? fDataBase : frame.GetDataBase()));
    if (!styles) throw TBError(__FILE__, __LINE__);
    IDataBase* db = fDataBase ? fDataBase : frame.GetDataBase();
    // The first of the listed styles with that very name, letter case counting.
    for (int32 n = 0; n < styles->GetStyleCount(); ++n) {
        const UID uid = styles->GetNthStyleUID(n);
        InterfacePtr<IObjectStyle> style(db, uid, IID_IOBJECTSTYLE);
        if (!style || !(style->GetName() == fullName)) continue;
        // A command that fails raises from here, so kFalse can only mean that no style has the
        // name.
        ProcessStyleCommand(ObjectStyleUtils::CreateApplyObjectStyleCmd(UIDList(frame), uid), fullName);
        return kTrue;
    }
    return kFalse;
}

void TBTemplateStyles::ApplySwatch(IHierarchy* frame, ITBField*, const PMString& swatchName) const
{
    const UIDRef ref = ::GetUIDRef(frame);
    UID swatch = SwatchNamed(ref.GetDataBase(), swatchName);
    // The one swatch rule that forgives an unknown name: it takes the default swatch, and if the
    // document has none either, the frame keeps its look and nothing is raised.
    if (!swatch.IsValid()) {
        Utils<ISwatchUtils> swatches;
        if (!swatches) throw TBError(__FILE__, __LINE__);
        swatch = swatches->GetDefaultSwatchUID(ref.GetDataBase());
        if (!swatch.IsValid()) return;
    }
    InterfacePtr<IPathGeometry> path(frame, IID_IPATHGEOMETRY);
    Utils<IPathUtils> paths;
    // A line has no area to fill, so the swatch goes to its stroke. When the path or the path
    // utilities are missing, the item counts as no line and gets the fill.
    const bool line = path && paths && paths->WhichKindOfPageItem(path) == IPathUtils::kLine;
    ProcessStyleCommand(
        line ? StrokeSwatchCmd(ref, swatch) : ObjectStyleUtils::CreateSetFillSwatchCmd(UIDList(ref), swatch),
        swatchName);
}

void TBTemplateStyles::ApplySwatchToFrame(IHierarchy* frame, ITBField* field, const PMString& swatchName) const
{
    const UIDRef ref = ::GetUIDRef(frame);
    const UID swatch = SwatchNamed(ref.GetDataBase(), swatchName);
    // Checked before any command is built, so an unknown name leaves the frame untouched.
    if (!swatch.IsValid()) throw TBError(kTBSwatchNotFoundErr, swatchName, SwatchFieldName(field));
    ProcessStyleCommand(StrokeSwatchCmd(ref, swatch), swatchName);
}

void TBTemplateStyles::ApplySwatchToText(IHierarchy* frame, ITBField* field, const PMString& swatchName) const
{
    ApplySwatchToTextStrokeOrText(frame, field, swatchName, kTextAttrColorBoss);
}

void TBTemplateStyles::ApplySwatchToTextStroke(IHierarchy* frame, ITBField* field, const PMString& swatchName) const
{
    ApplySwatchToTextStrokeOrText(frame, field, swatchName, kTextAttrStrokeColorClass);
}

// Shared by the text fill and text stroke rules, which differ only in the attribute class they
// pass.
void TBTemplateStyles::ApplySwatchToTextStrokeOrText(IHierarchy* frame, ITBField* field, const PMString& swatchName,
                                                     ClassID attribute) const
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    // Leaves before the swatch is looked up, so a wrong swatch name raises nothing on a frame
    // without text.
    if (!data || !data->GetTextContentUID().IsValid()) return;
    IDataBase* db = ::GetDataBase(frame);
    InterfacePtr<IMultiColumnTextFrame> columns(db, data->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    // With no column interface the null reference yields no story, and the check below raises for
    // both cases.
    InterfacePtr<ITextModel> story(columns ? columns->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    if (!story) throw TBError(__FILE__, __LINE__);
    const UID swatch = SwatchNamed(db, swatchName);
    if (!swatch.IsValid()) throw TBError(kTBSwatchNotFoundErr, swatchName, SwatchFieldName(field));
    InterfacePtr<ITextAttrUID> value(static_cast<ITextAttrUID*>(::CreateObject(attribute, IID_ITEXTATTRUID)));
    if (!value) throw TBError(__FILE__, __LINE__);
    value->Set(swatch);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(value);
    // All of the story but its final end-of-story character, whichever frames show it.
    const int32 length = story->TotalLength() - 1;
    // A story holding only its final character has a total length of 1, so length is 0 and there
    // is nothing to colour. The swatch was resolved above, so a wrong name is reported for an
    // empty story too.
    if (length < 1) return;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    ProcessStyleCommand(commands ? commands->ApplyCmd(0, length, list, kCharAttrStrandBoss) : nullptr, swatchName);
}

// The order matters: the object style goes first, so that the swatches applied after it override
// the fill and stroke it brings.
void TBTemplateStyles::ApplyPaginationRules(const UIDRef& frame, ITBProject* project, ITBRecord* record,
                                            const TBTemplateFrameFitting& fitting) const
{
    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    if (!item || !attributes || !data || !record) throw TBError(__FILE__, __LINE__);
    using Attributes = ITBPaginationPageItemAttributes;

    PMString styleField = attributes->GetIndexedAttribute(Attributes::kObjectStyleField);
    styleField.SetTranslatable(kFalse);
    if (!styleField.IsEmpty()) {
        ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(styleField);
        // A field the record lacks is an error in the template's setup and raises; a field that
        // exists but is empty just means this product asks for no style.
        if (!field) throw TBError(kTBObjectStyleFieldNotFoundErr, styleField);
        if (!field->GetFormattedContent().IsEmpty())
            ApplyObjectStyle(item, styleField, field->GetFormattedContent());
    }
    using Apply = void (TBTemplateStyles::*)(IHierarchy*, ITBField*, const PMString&) const;
    // Worked through from top to bottom. On a line both of the first two rules set the stroke, so
    // when both fields have a value the frame swatch, coming second, wins.
    const struct {
        int16 number;
        const char* key;
        Apply apply;
    } swatches[] = {
        {Attributes::kSwatchField, "0x92100kTBApplySwatchStringKey", &TBTemplateStyles::ApplySwatch},
        {Attributes::kFrameSwatchField, "0x92100kTBApplySwatchToFrameStringKey", &TBTemplateStyles::ApplySwatchToFrame},
        {Attributes::kTextSwatchField, "0x92100kTBApplySwatchToTextStringKey", &TBTemplateStyles::ApplySwatchToText},
        {Attributes::kTextStrokeSwatchField, "0x92100kTBApplySwatchToTextStrokeStringKey",
         &TBTemplateStyles::ApplySwatchToTextStroke},
    };
    for (const auto& swatch : swatches)
        if (ITBField* field = GetSwatchFieldWithThrow(attributes, record, swatch.number, swatch.key))
            if (!field->GetFormattedContent().IsEmpty())
                (this->*swatch.apply)(item, field, field->GetFormattedContent());

    PMString value;
    // Without a fitting attribute neither of the two fitting calls below is made, and no wrapper
    // is built.
    if (!attributes->GetAttribute(TemplateKey(Attributes::kFittingKey), value)) return;
    InterfacePtr<ITBProductGroupWrapperFactory> factory(project, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (!factory) throw TBError(__FILE__, __LINE__);
    // Held in a local so that the wrapper outlives both fitting calls, which get only the bare
    // pointer.
    TBRefCountedPtr<ITBProductGroupWrapper> product(factory->QueryWrapperForRecord(record), kFalse);
    fitting._ApplyPrePopulateFitting(attributes, item, product.get());
    fitting._ApplyFitting(value, attributes, data, item, product.get(), kTrue);
}

namespace {

// Common part of both GetSwatchFieldWithThrow overloads; `find` hides whether a record or a
// wrapper is searched. It is called only with a name that is not empty, and its null result
// becomes the error, with `key` translated to tell the user which rule was meant.
ITBField* NamedSwatchField(ITBPaginationPageItemAttributes* attributes, int16 number, const char* key,
                           const std::function<ITBField*(const PMString&)>& find)
{
    if (!attributes) throw TBError(__FILE__, __LINE__);
    PMString name = attributes->GetIndexedAttribute(number);
    name.SetTranslatable(kFalse);
    if (name.IsEmpty()) return nullptr;
    ITBField* field = find(name);
    if (!field) throw TBError(kTBSwatchFieldNotFoundErr, name, TemplateKeyText(key));
    return field;
}

}  // namespace

// A null record raises only if the attribute names a field; with no name the result is null before
// the record matters.
ITBField* TBTemplateStyles::GetSwatchFieldWithThrow(ITBPaginationPageItemAttributes* attributes, ITBRecord* record,
                                                    int16 number, const char* key)
{
    return NamedSwatchField(attributes, number, key, [record](const PMString& name) {
        return record ? record->GetFieldByNameIgnoringWhiteSpace(name) : nullptr;
    });
}

ITBField* TBTemplateStyles::GetSwatchFieldWithThrow(ITBPaginationPageItemAttributes* attributes,
                                                    ITBProductGroupWrapper* wrapper, int16 number, const char* key)
{
    return NamedSwatchField(attributes, number, key, [wrapper](const PMString& name) {
        return TBTemplateFrameFitting::FindField(name, wrapper);
    });
}

void TBTemplateStyles::ProcessHierarchy_ApplyRuleSet(IHierarchy* frame, ITBProductGroupWrapper* wrapper)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    // A frame without text, a story or a rule set interface is passed over quietly, so this can be
    // called for frames of other kinds.
    if (!data || !data->GetTextContentUID().IsValid()) return;
    InterfacePtr<IMultiColumnTextFrame> columns(::GetDataBase(frame), data->GetTextContentUID(),
                                                IID_IMULTICOLUMNTEXTFRAME);
    if (!columns) return;
    const UIDRef storyRef = columns->GetTextModelRef();
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    if (!story) return;
    InterfacePtr<ITBRuleSetFacade> rules(story, IID_ITBRULESETFACADE);
    if (!rules) return;
    const int32 length = story->TotalLength();
    // Leaves out the final end-of-story character: a total length of 10 gives the range 0 to 9,
    // and 1 or 0 gives an empty range.
    const RangeData range(0, length > 0 ? length - 1 : 0);
    PMString message;
    // `message` serves two ends: with a failure it becomes the error's text, with success it is a
    // notice that must still reach the user.
    const ErrorCode result = rules->Populate(wrapper ? wrapper->GetDSV() : nullptr, wrapper, range, message);
    if (result != kSuccess) throw TBError(result, message, kTrue);
    // The products no rule took are not placed: the run that filled the template names them,
    // or, when no caller collects what a run says, the user is told here.
    if (!message.IsEmpty() && !TBRunMessages::Note(message)) CAlert::WarningAlert(message);
}
