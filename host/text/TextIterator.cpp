/*
 * Walks a story's UTF-16 units by whole characters, so that a surrogate pair is read and stepped
 * over as one. Construction and stepping back move from a trail unit to its lead, and reading and
 * stepping forward rest on UnitCount.
 */
#include "text/TextIterator.h"

#include "text/ITextModel.h"

namespace {

bool IsLead(textchar c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsTrail(textchar c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

TextIterator::TextIterator(const ITextModel* story, int32 position) : fStory(story), fPosition(position)
{
    if (IsValid() && fPosition > 0 && IsTrail(fStory->GetChar(fPosition)) && IsLead(fStory->GetChar(fPosition - 1)))
        --fPosition;
}

bool TextIterator::IsValid() const
{
    return fStory && fPosition >= 0 && fPosition < fStory->TotalLength();
}

int32 TextIterator::UnitCount() const
{
    if (!IsValid()) return 0;
    // A lead without its trail counts as one unit and is read as it stands.
    return IsLead(fStory->GetChar(fPosition)) && fPosition + 1 < fStory->TotalLength() &&
                   IsTrail(fStory->GetChar(fPosition + 1))
               ? 2
               : 1;
}

UTF32TextChar TextIterator::operator*() const
{
    if (!IsValid()) return 0;
    const textchar c = fStory->GetChar(fPosition);
    if (UnitCount() == 1) return c;
    const textchar trail = fStory->GetChar(fPosition + 1);
    // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<UTF32TextChar>(c) - 0xD800) << 10) + (static_cast<UTF32TextChar>(trail) - 0xDC00);
}

TextIterator& TextIterator::operator++()
{
    // Outside the text it still moves by one.
    fPosition += IsValid() ? UnitCount() : 1;
    return *this;
}

TextIterator& TextIterator::operator--()
{
    --fPosition;
    if (IsValid() && fPosition > 0 && IsTrail(fStory->GetChar(fPosition)) && IsLead(fStory->GetChar(fPosition - 1)))
        --fPosition;
    return *this;
}
