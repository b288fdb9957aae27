/*
 * Answers whether a modifier key is down from the bit mask HeadlessUser holds. The queries all end
 * in ReadKey, which also records each one as a kModifierKey event with source kHeld.
 */
#include "user/ModifierKeys.h"

#include "user/HeadlessUser.h"

namespace {

bool16 ReadKey(uint32 key, const char* name)
{
    auto& user = HeadlessUser::Get();
    bool down = (user.GetModifierKeys() & key) != 0;
    UserEvent event;
    event.fKind = UserEventKind::kModifierKey;
    event.fAction = name;
    event.fAnswer = down ? 1 : 0;
    event.fSource = UserAnswerSource::kHeld;
    user.Record(std::move(event));
    return down ? kTrue : kFalse;
}

}  // namespace

bool16 IsShiftKeyPressed()
{
    return ReadKey(ModifierKeys::kShift, "shift");
}

bool16 IsOptionAltKeyPressed()
{
    return ReadKey(ModifierKeys::kOptionAlt, "option");
}

bool16 IsCommandKeyPressed()
{
    return ReadKey(ModifierKeys::kCommand, "command");
}

bool16 IsControlKeyPressed()
{
    return ReadKey(ModifierKeys::kControl, "control");
}

bool16 IsMacControlKeyPressed()
{
    // Reads the same bit and is recorded under the same name, "control".
    return IsControlKeyPressed();
}
