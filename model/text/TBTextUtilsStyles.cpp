// Styles applied by the names users see, and single paragraph attributes.

#include "TBTextUtils.h"

#include "ITBCommands.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/FormattingAttrIDs.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextAttrBoolean.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

namespace {

ErrorCode ProcessStylesCommand(ICommand* command)
{
    Utils<ITBCommands> commands;
    return commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
}

// A name as users write it, with the host's separator between groups and the style.
PMString LookupName(const PMString& name)
{
    PMString lookup(name);
    for (char16_t& c : lookup.Units())
        if (c == u':') c = 0xE00B;
    lookup.SetTranslatable(kFalse);
    return lookup;
}

UID FindStyleByName(IStyleGroupManager* manager, const PMString& name)
{
    Utils<ITBUtils> utils;
    return utils ? utils->FindStyleByName(manager, name) : kInvalidUID;
}

bool IsRootStyle(IStyleGroupManager* manager, UID style)
{
    return style == manager->GetRootStyleUID() || style == manager->GetDefaultStyleUID();
}

// A character style by its user name: the manager's own lookup, then the system's.
UID FindCharacterStyle(IStyleGroupManager* manager, const PMString& lookup)
{
    const UID found = manager->FindByName(lookup);
    return found.IsValid() ? found : FindStyleByName(manager, lookup);
}

bool16 ApplyStyleByUID(ITextModel* story, int32 start, int32 length, UID style)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> apply(
        commands ? commands->QueryApplyStyleCmd(story, start, length, style, kCharAttrStrandBoss) : nullptr);
    if (!apply) return kFalse;
    if (ProcessStylesCommand(apply) == kSuccess) return kTrue;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

// One attribute of `cls` with its value set through `iid`.
template <class Value, class V>
InterfacePtr<IPMUnknown> Attribute(ClassID cls, PMIID iid, V value)
{
    InterfacePtr<Value> attribute(static_cast<Value*>(CreateObject(cls, iid)));
    if (!attribute) return InterfacePtr<IPMUnknown>();
    attribute->Set(value);
    return InterfacePtr<IPMUnknown>(static_cast<IPMUnknown*>(attribute.forget()));
}

// The setters' shared step; unlike ApplyOverrides nothing but the story's own bounds is
// checked, and a range reaching past the story is refused rather than handed on.
ErrorCode ApplyList(ITextModel* story, int32 start, int32 length, std::initializer_list<InterfacePtr<IPMUnknown>> attributes,
                    ClassID strand)
{
    if (!story || start < 0 || length < 0 || start + length > story->TotalLength()) return kFailure;
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    for (const InterfacePtr<IPMUnknown>& attribute : attributes) {
        if (!attribute) return kFailure;
        list->ApplyAttribute(attribute);
    }
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> apply(commands ? commands->ApplyCmd(start, length, list, strand) : nullptr);
    if (!apply) return kFailure;
    const ErrorCode result = ProcessStylesCommand(apply);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace

bool16 TBTextUtils::ApplyCharacterStyleSheet(ITBFieldDefinition* definition, ITextModel* story, int32 start,
                                             int32 length)
{
    if (!definition || length < 0) return kFalse;
    const PMString name = definition->GetTextOptions().GetCharacterStyle();
    if (name.IsEmpty()) return kTrue;
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<IStyleGroupManager> manager(db ? StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCharacterStyle)
                                                : nullptr);
    if (!manager) return kFalse;
    const UID style = FindCharacterStyle(manager, LookupName(name));
    if (!style.IsValid() || IsRootStyle(manager, style)) return kTrue;
    return ApplyStyleByUID(story, start, length, style);
}

ErrorCode TBTextUtils::ApplyParagraphStyle(ITextModel* story, int32 position, const WideString& name, bool16 first,
                                           bool16 second, bool16 third)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<IStyleGroupManager> manager(db ? StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kParagraphStyle)
                                                : nullptr);
    if (!manager) return kFailure;
    const PMString lookup = LookupName(PMString(name.Units()));
    // The full path first, then the names users see, then the manager's plain lookup.
    UID style;
    if (InterfacePtr<IStyleGroupHierarchy> root(manager->QueryRootHierarchy()); root) style = root->FindByPath(lookup);
    if (!style.IsValid()) style = FindStyleByName(manager, lookup);
    if (!style.IsValid()) style = manager->FindByName(lookup);
    if (!style.IsValid()) return kTBStyleNotFoundErr;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> apply(commands ? commands->ApplyStyleCmd(position, 1, style, kParaAttrStrandBoss, first,
                                                                    second, third)
                                          : nullptr);
    if (!apply) return kFailure;
    return ProcessStylesCommand(apply);
}

bool16 TBTextUtils::ApplyCharacterStyle(ITextModel* story, const WideString& name, int32 start, int32 length)
{
    if (length < 0) return kFalse;
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<IStyleGroupManager> manager(db ? StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCharacterStyle)
                                                : nullptr);
    if (!manager) return kFalse;
    if (name.empty()) return kTrue;
    const UID style = FindCharacterStyle(manager, LookupName(PMString(name.Units())));
    if (!style.IsValid() || IsRootStyle(manager, style)) return kTrue;
    return ApplyStyleByUID(story, start, length, style);
}

RangeData TBTextUtils::FindSurroundingParagraph(ITextModel* story, int32 position)
{
    if (!story) return RangeData(position, position);
    int32 threadStart = 0;
    const int32 span = story->GetStoryThreadSpan(position, &threadStart) - 1;
    if (span < 0) return RangeData(position, position);
    int32 start = threadStart;
    int32 end = threadStart + span;
    for (int32 at = position; at < threadStart + span; ++at) {
        if (story->GetChar(at) == u'\r') {
            end = at;
            break;
        }
    }
    for (int32 at = position - 1; at >= threadStart; --at) {
        if (story->GetChar(at) == u'\r') {
            start = at + 1;
            break;
        }
    }
    return RangeData(start, end);
}

ErrorCode TBTextUtils::SetParaShading(ITextModel* story, int32 position, const PMString& swatch)
{
    Utils<ITBGraphicUtils> graphics;
    if (!story || !graphics) return kFailure;
    const UID colour = graphics->AquireNamedSwatch(story->GetUIDRef().GetDataBase(), swatch);
    if (!colour.IsValid()) return kFailure;
    return ApplyList(story, position, 1,
                     {Attribute<ITextAttrUID>(kTextAttrShadingColorBoss, IID_ITEXTATTRUID, colour),
                      Attribute<ITextAttrBoolean>(kTextAttrShadingOnBoss, IID_ITEXTATTRBOOLEAN, kTrue)},
                     kParaAttrStrandBoss);
}

ErrorCode TBTextUtils::SetAutoLeadingAttr(ITextModel* story, const RangeData& range)
{
    return ApplyList(story, range.Start(), range.Length(),
                     {Attribute<ITextAttrRealNumber>(kTextAttrLeadingBoss, IID_ITEXTATTRREALNUMBER, PMReal(-1))},
                     kCharAttrStrandBoss);
}

ErrorCode TBTextUtils::SetKeepWithNextAttribute(ITextModel* story, const RangeData& range, int16 lines)
{
    return ApplyList(story, range.Start(), range.Length(),
                     {Attribute<ITextAttrInt16>(kTextAttrKeepWithNextBoss, IID_ITEXTATTRINT16, lines)},
                     kParaAttrStrandBoss);
}

ErrorCode TBTextUtils::ClearKeepWithNextAttribute(ITextModel* story, const RangeData& range)
{
    if (!story || range.Start() < 0 || range.Length() < 0 || range.End() > story->TotalLength()) return kFailure;
    // The list only names the class to clear; its value is never read.
    InterfacePtr<IPMUnknown> keep(static_cast<IPMUnknown*>(CreateObject(kTextAttrKeepWithNextBoss, IID_ITEXTATTRINT16)));
    if (!keep) return kFailure;
    auto classes = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    classes->ApplyAttribute(keep);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> clear(commands ? commands->ClearOverridesCmd(range.Start(), range.Length(), classes) : nullptr);
    if (!clear) return kFailure;
    const ErrorCode result = ProcessStylesCommand(clear);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}
