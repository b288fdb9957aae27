// Text attributes applied to story ranges, each through one guarded undoable command.

#include "TBTextUtils.h"

#include "ITBCommands.h"
#include "ITBGraphicUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/FormattingAttrIDs.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrBoolean.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

namespace {

ErrorCode ProcessAttributeCommand(ICommand* command)
{
    Utils<ITBCommands> commands;
    return commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
}

// A list holding one new attribute of `cls`, its value set through `iid`.
template <class Value, class V>
boost::shared_ptr<AttributeBossList> ListWith(ClassID cls, PMIID iid, V value)
{
    InterfacePtr<Value> attribute(static_cast<Value*>(CreateObject(cls, iid)));
    if (!attribute) return nullptr;
    attribute->Set(value);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    return list;
}

void ApplyCharacter(ITextModel* story, int32 start, int32 length, const boost::shared_ptr<AttributeBossList>& list)
{
    if (list) TBTextUtils::ApplyOverrides(story, start, length, list, kCharAttrStrandBoss);
}

}  // namespace

ErrorCode TBTextUtils::ApplyOverrides(ITextModel* story, int32 start, int32 length,
                                      const boost::shared_ptr<AttributeBossList>& list, ClassID strand)
{
    if (!story || (strand != kCharAttrStrandBoss && strand != kParaAttrStrandBoss)) return kFailure;
    const int32 total = story->TotalLength();
    if (start < 0 || start >= total || length < 1 || length > total - start) return kFailure;
    if (!list || list->CountBosses() <= 0) return kFailure;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFailure;
    InterfacePtr<ICommand> apply(commands->ApplyCmd(start, length, list, strand));
    if (!apply) return kFailure;
    const ErrorCode result = ProcessAttributeCommand(apply);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

void TBTextUtils::ApplyUnderline(ITextModel* story, int32 start, int32 length, int16 on)
{
    ApplyCharacter(story, start, length,
                   ListWith<ITextAttrInt16>(kTextAttrUnderlineBoss, IID_ITEXTATTRUNDERLINEMODE, int16(on == 1 ? 1 : 0)));
}

void TBTextUtils::ApplySuperScript(ITextModel* story, int32 start, int32 length, int16 on)
{
    ApplyCharacter(story, start, length,
                   ListWith<ITextAttrInt16>(kTextAttrPositionBoss, IID_ITEXTATTRPOSITIONMODE, int16(on == 1 ? 1 : 0)));
}

void TBTextUtils::ApplySubScript(ITextModel* story, int32 start, int32 length, int16 on)
{
    ApplyCharacter(story, start, length,
                   ListWith<ITextAttrInt16>(kTextAttrPositionBoss, IID_ITEXTATTRPOSITIONMODE, int16(on == 1 ? 2 : 0)));
}

void TBTextUtils::ApplyStrikeThrough(ITextModel* story, int32 start, int32 length, int16 on)
{
    ApplyCharacter(story, start, length,
                   ListWith<ITextAttrBoolean>(kTextAttrStrikethroughBoss, IID_ITEXTATTRBOOLEAN,
                                              bool16(on == 1 ? kTrue : kFalse)));
}

void TBTextUtils::ApplySmall(ITextModel* story, int32 start, int32 length, int16 on)
{
    auto list = ListWith<ITextAttrInt16>(kTextAttrCapitalBoss, IID_ITEXTATTRCAPITALMODE, int16(1));
    if (!list) return;
    if (on == 1) return ApplyCharacter(story, start, length, list);
    // Off takes the override away instead of setting "normal", so the style's own
    // capitalisation shows again; the clear command checks its own range.
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> clear(commands ? commands->ClearOverridesCmd(start, length, list) : nullptr);
    if (clear && ProcessAttributeCommand(clear) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBTextUtils::ApplyJustifyParagraph(ITextModel* story, int32 start, int32 length, int16 alignment)
{
    auto list = ListWith<ITextAttrInt16>(kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT, alignment);
    if (list) ApplyOverrides(story, start, length, list, kParaAttrStrandBoss);
}

ErrorCode TBTextUtils::ApplySwatchToText(ITextModel* story, int32 start, int32 length, const PMString& swatch)
{
    Utils<ITBGraphicUtils> graphics;
    if (!story || !graphics) return kFailure;
    const UID uid = graphics->AquireNamedSwatch(story->GetUIDRef().GetDataBase(), swatch);
    if (!uid.IsValid()) return kFailure;
    auto list = ListWith<ITextAttrUID>(kTextAttrColorBoss, IID_ITEXTATTRUID, uid);
    return list ? ApplyOverrides(story, start, length, list, kCharAttrStrandBoss) : kFailure;
}

bool16 TBTextUtils::IsTextRangeStyleAllTheSame(ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<IAttributeStrand> strand(
        story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
              : nullptr);
    if (!strand) return kTrue;
    const boost::shared_ptr<AttributeBossList> first = strand->GetLocalOverrides(start);
    if (!first) return kTrue;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    // Run by run: every character of a run carries the same overrides.
    for (int32 at = start + 1; at < start + length;) {
        int32 run = 0;
        const boost::shared_ptr<AttributeBossList> here = strand->GetLocalOverrides(at, &run);
        if (!here) break;
        if (!here->IsEqual(*first, db)) return kFalse;
        at += std::max(run, 1);
    }
    const UID style = StyleUtils::GetCharacterStyle(story, start);
    for (int32 at = start + 1; at < start + length; ++at)
        if (StyleUtils::GetCharacterStyle(story, at) != style) return kFalse;
    return kTrue;
}
