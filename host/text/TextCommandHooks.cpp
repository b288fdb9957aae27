/*
 * Turns each step of a story command into calls on the hooks registered for it. The Pre functions
 * go through EachPre, which passes the caller's own position or range by reference, so a command
 * must go on with the values it gets back. PreClearOverrides walks the hooks itself because its
 * hooks answer with a list, not an error code. The Post functions go through EachPost after the
 * change. Both helpers take their hooks from HooksOf at the moment of the call.
 */
#include "TextCommandHooks.h"

#include "text/AttributeBossList.h"
#include "text/PasteData.h"

#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"

namespace {

// The hooks of `service` in registration order, each holding one reference. Asked anew
// for every command: a plug-in loaded later takes part from its first command on.
template <class Hook>
std::vector<InterfacePtr<Hook>> HooksOf(ServiceID service)
{
    std::vector<InterfacePtr<Hook>> hooks;
    ServiceRegistry& registry = ServiceRegistry::Get();
    const int32 count = registry.GetServiceProviderCount(service);
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(service, i));
        // A provider that doesn't offer the hook's interface is passed over, so callers never meet
        // a null hook.
        InterfacePtr<Hook> hook(provider, Hook::kDefaultIID);
        if (hook) hooks.push_back(std::move(hook));
    }
    return hooks;
}

template <class Call>
ErrorCode EachPre(Call call)
{
    // The first result other than kSuccess ends the round and goes to the caller; later hooks are
    // not asked. What earlier hooks did to the position or range stays in the caller's variables.
    for (const auto& hook : HooksOf<ITextCommandPreProcess>(kTextCommandPreProcessService)) {
        const ErrorCode result = call(hook.get());
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

template <class Call>
void EachPost(Call call)
{
    // Hooks report nothing back here, so each one gathered is called.
    for (const auto& hook : HooksOf<ITextCommandPostProcess>(kTextCommandPostProcessService)) call(hook.get());
}

}  // namespace

namespace TextCommandHooks {

ErrorCode PreInsert(ITextModel* model, int32& position, const WideString& text)
{
    return EachPre([&](ITextCommandPreProcess* hook) { return hook->InsertPreProcess(model, position, &text); });
}

ErrorCode PreDelete(ITextModel* model, int32& start, int32& length)
{
    return EachPre([&](ITextCommandPreProcess* hook) { return hook->DeletePreProcess(model, start, length); });
}

ErrorCode PreReplace(ITextModel* model, int32& start, int32& length, const WideString& text)
{
    return EachPre(
        [&](ITextCommandPreProcess* hook) { return hook->ReplacePreProcess(model, start, length, &text, nullptr); });
}

ErrorCode PrePaste(ITextModel* model, int32& position, const TextScrap* scrap)
{
    return EachPre([&](ITextCommandPreProcess* hook) { return hook->PastePreProcess(model, position, scrap); });
}

std::unique_ptr<AttributeBossList> PreClearOverrides(ITextModel* model, int32& start, int32& length,
                                                     const AttributeBossList* overrides, ClassID& strand)
{
    std::unique_ptr<AttributeBossList> substitute;
    for (const auto& hook : HooksOf<ITextCommandPreProcess>(kTextCommandPreProcessService)) {
        // The first hook sees the caller's list; once a hook has answered another, the next sees
        // that one.
        const AttributeBossList* current = substitute ? substitute.get() : overrides;
        AttributeBossList* answer = hook->ClearOverridesPreProcess(model, start, length, current, strand);
        // An answered list is owned here from now on, and the one it replaces is freed. A hook
        // that hands back the list it was given changes nothing: resetting to it would claim the
        // caller's list or free the substitute still in use.
        if (answer && answer != current) substitute.reset(answer);
    }
    return substitute;
}

ErrorCode PreSubRange(ITextModel* model, int32& start, int32& length)
{
    // Built once, before the first hook runs: start 10 and length 5 give the range 10 to 15, and
    // it stays so even when a hook changes start or length.
    K2Vector<Text::StoryRange> ranges;
    ranges.push_back(Text::StoryRange(start, start + length));
    return EachPre(
        [&](ITextCommandPreProcess* hook) { return hook->GetSubRangePreProcess(model, start, length, ranges, 0); });
}

void PostInsert(ITextModel* model, int32 position, int32 length)
{
    EachPost([&](ITextCommandPostProcess* hook) { hook->InsertPostProcess(model, position, length); });
}

void PostDelete(ITextModel* model, int32 position, int32 length)
{
    EachPost([&](ITextCommandPostProcess* hook) { hook->DeletePostProcess(model, position, length); });
}

void PostReplace(ITextModel* model, int32 start, int32 length, const WideString& text)
{
    EachPost([&](ITextCommandPostProcess* hook) { hook->ReplacePostProcess(model, start, length, &text, nullptr); });
}

void PostReplace(ITextModel* model, const ITextCommandPostProcess::ReplacementList& replacements)
{
    EachPost([&](ITextCommandPostProcess* hook) { hook->ReplacePostProcess(model, replacements); });
}

void PostPaste(ITextModel* model, int32 position, const PasteData& data)
{
    EachPost([&](ITextCommandPostProcess* hook) { hook->PastePostProcess(model, position, &data, 0); });
}

void PostClearOverrides(ITextModel* model, int32 start, int32 length)
{
    EachPost([&](ITextCommandPostProcess* hook) { hook->ClearOverridesPostProcess(model, start, length); });
}

}  // namespace TextCommandHooks
