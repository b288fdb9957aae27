#include "TBLUAToldNotes.h"

namespace {

thread_local std::set<std::string>* gToldNotes = nullptr;

}  // namespace

TBLUAToldNotes::TBLUAToldNotes() : fOpened(gToldNotes == nullptr)
{
    if (fOpened) gToldNotes = &fTold;
}

TBLUAToldNotes::~TBLUAToldNotes()
{
    if (fOpened) gToldNotes = nullptr;
}

bool TBLUAToldNotes::IsNew(const PMString& note)
{
    return !gToldNotes || gToldNotes->insert(note.GetUTF8String()).second;
}
