/*
 * Collects text attributes for one script object and sets them on its text as a single command, or
 * reads one attribute back. AddAttribute gathers copies, and ApplyScriptCmd puts them in one list
 * over the object's range, so the story is unchanged until it runs. Both directions reach the
 * story through the target's IScriptTextRange; a target without one gives kFailure once there is
 * something to read or apply.
 */
#include "scripting/TextAttrScriptUtility.h"

#include "scripting/IScript.h"
#include "scripting/IScriptTextRange.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

TextAttrScriptUtility::TextAttrScriptUtility(IScript* target, const ScriptInfo::RequestContext& context, IScript*)
    : fTarget(target), fContext(context)
{
}

IDataBase* TextAttrScriptUtility::GetTargetDataBase() const
{
    return fTarget ? fTarget->GetDataBase(fContext) : nullptr;
}

void TextAttrScriptUtility::AddAttribute(const IPMUnknown* attribute, IDataBase*)
{
    if (!attribute) return;
    // A copy is kept, so the caller may change or release its own attribute before ApplyScriptCmd.
    InterfacePtr<IPMUnknown> copy(AttributeBossList::CopyAttribute(attribute));
    if (copy) fPending.push_back(std::move(copy));
}

ErrorCode TextAttrScriptUtility::GetAttributeReport(ClassID cls, PMIID iid, InterfacePtr<IPMUnknown>& report) const
{
    report.reset();
    InterfacePtr<IScriptTextRange> range(fTarget, IID_ISCRIPTTEXTRANGE);
    InterfacePtr<ITextModel> story(range ? range->GetStory() : UIDRef::gNull, IID_ITEXTMODEL);
    InterfacePtr<IAttributeStrand> strand(
        story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)) : nullptr);
    // A missing range or story leaves the strand null too, so this one test also covers the use of
    // range below.
    if (!strand) return kFailure;
    // Only the first character of the range is asked, whatever the range's length.
    InterfacePtr<IPMUnknown> found(strand->QueryAttributeByClass(range->GetStart(), 1, cls, iid));
    InterfacePtr<IPMUnknown> copy(found ? AttributeBossList::CopyAttribute(found) : nullptr);
    if (!copy) return kFailure;
    report = InterfacePtr<IPMUnknown>(copy->QueryInterface(iid));
    return report ? kSuccess : kFailure;
}

ErrorCode TextAttrScriptUtility::ApplyScriptCmd()
{
    if (fPending.empty()) return kSuccess;
    InterfacePtr<IScriptTextRange> range(fTarget, IID_ISCRIPTTEXTRANGE);
    InterfacePtr<ITextModel> story(range ? range->GetStory() : UIDRef::gNull, IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFailure;
    auto list = boost::make_shared<AttributeBossList>();
    for (const auto& attribute : fPending) list->ApplyAttribute(attribute.get());
    // Emptied before the command runs, so a later call does not apply these again, whether the
    // command succeeds or fails.
    fPending.clear();
    InterfacePtr<ICommand> apply(commands->ApplyCmd(range->GetStart(), range->GetLength(), list, kCharAttrStrandBoss));
    return apply ? CmdUtils::ProcessCommand(apply) : kFailure;
}
