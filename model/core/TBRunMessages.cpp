#include "TBRunMessages.h"

#include <algorithm>

namespace {

thread_local TBRunMessages* gInnermost = nullptr;

PMString Plain(const PMString& text)
{
    PMString plain(text);
    plain.SetTranslatable(kFalse);
    return plain;
}

}  // namespace

PMString TBRunMessages::Entry::Text() const
{
    if (fMembers.empty()) return fText;
    if (fMembers.size() == 1) return fOne;
    PMString text(fText);
    PMString number;
    number.AppendNumber(static_cast<int32>(fMembers.size()));
    const int32 at = text.IndexOfString(PMString("~1", PMString::kDontTranslateDuringCall));
    if (at >= 0) {
        text.Remove(at, 2);
        text.Insert(number, at);
    }
    return Plain(text);
}

TBRunMessages::TBRunMessages() : fOuter(gInnermost)
{
    gInnermost = this;
}

TBRunMessages::~TBRunMessages()
{
    gInnermost = fOuter;
    if (fOuter)
        for (const Entry& note : fNotes) Add(note);
}

bool TBRunMessages::Add(const Entry& entry)
{
    if (!gInnermost) return false;
    std::vector<Entry>& notes = gInnermost->fNotes;
    const auto known =
        std::find_if(notes.begin(), notes.end(), [&](const Entry& note) { return note.fSubject == entry.fSubject; });
    if (known == notes.end()) {
        notes.push_back(entry);
    } else if (entry.IsCounted()) {
        for (const PMString& member : entry.fMembers)
            if (std::find(known->fMembers.begin(), known->fMembers.end(), member) == known->fMembers.end())
                known->fMembers.push_back(member);
    } else {
        *known = entry;
    }
    return true;
}

bool TBRunMessages::Note(const PMString& text)
{
    return Add(Entry{text, text, PMString(), {}});
}

bool TBRunMessages::Note(const PMString& text, const PMString& subject)
{
    return Add(Entry{text, subject, PMString(), {}});
}

bool TBRunMessages::Count(const PMString& one, const PMString& several, const PMString& member)
{
    return Add(Entry{several, several, one, {member}});
}

bool TBRunMessages::IsCollecting()
{
    return gInnermost != nullptr;
}

PMString TBRunMessages::Take()
{
    PMString text;
    for (const PMString& note : TakeEach()) {
        if (!text.IsEmpty()) text.Append(PMString("\n", PMString::kDontTranslateDuringCall));
        text.Append(note);
    }
    text.SetTranslatable(kFalse);
    return text;
}

std::vector<PMString> TBRunMessages::TakeEach()
{
    std::vector<PMString> notes;
    for (const Entry& note : TakeEntries()) notes.push_back(note.Text());
    return notes;
}

std::vector<TBRunMessages::Entry> TBRunMessages::TakeEntries()
{
    std::vector<Entry> notes;
    notes.swap(fNotes);
    return notes;
}
