/*
 * Passes rendering and searching on to the elements of a sequence: rendering runs forwards and
 * appends, while both searches run backwards and stop at the first hit.
 */
#include "TBCommandSequence.h"

void TBCommandSequence::ToString(ITBRecord* record, PMString& text) const
{
    for (const TBCommandAndParams& element : fCommands) element.ToString(record, text);
}

TBCommandAndParams* TBCommandSequence::FindLastMatchingCommand(const TBCommandAndParams& command)
{
    for (auto element = fCommands.rbegin(); element != fCommands.rend(); ++element)
        if (TBCommandAndParams* found = element->FindLastMatchingCommand(command)) return found;
    return nullptr;
}

TBCommandAndParams* TBCommandSequence::FindLastCommandInParams()
{
    for (auto element = fCommands.rbegin(); element != fCommands.rend(); ++element) {
        // Asked before the element itself, so in A(B,C(D)) repeated searches give D, then C, B and
        // A as each becomes a literal.
        if (TBCommandAndParams* inner = element->FindLastCommandInParams()) return inner;
        if (element->IsPending()) return &*element;
    }
    return nullptr;
}
