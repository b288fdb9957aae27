#include "TBRunMessages.h"

#include <algorithm>

namespace {

thread_local TBRunMessages* gInnermost = nullptr;

}  // namespace

TBRunMessages::TBRunMessages() : fOuter(gInnermost)
{
    gInnermost = this;
}

TBRunMessages::~TBRunMessages()
{
    gInnermost = fOuter;
    if (fOuter)
        for (const PMString& note : fNotes) Note(note);
}

bool TBRunMessages::Note(const PMString& text)
{
    if (!gInnermost) return false;
    std::vector<PMString>& notes = gInnermost->fNotes;
    if (std::find(notes.begin(), notes.end(), text) == notes.end()) notes.push_back(text);
    return true;
}

bool TBRunMessages::IsCollecting()
{
    return gInnermost != nullptr;
}

PMString TBRunMessages::Take()
{
    PMString text;
    for (const PMString& note : fNotes) {
        if (!text.IsEmpty()) text.Append(PMString("\n", PMString::kDontTranslateDuringCall));
        text.Append(note);
    }
    text.SetTranslatable(kFalse);
    fNotes.clear();
    return text;
}

std::vector<PMString> TBRunMessages::TakeEach()
{
    std::vector<PMString> notes;
    notes.swap(fNotes);
    return notes;
}
