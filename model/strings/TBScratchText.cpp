#include "TBScratchText.h"

namespace {

// A text longer than this gives its room back when it is returned, so that one long field
// does not keep its room for the life of the thread.
constexpr size_t kKeptUnits = 4096;

thread_local TBScratchText::Pool tPool;

}  // namespace

TBScratchText::TBScratchText(size_t count) : fPool(&tPool), fCount(count)
{
    for (size_t i = 0; i < count; ++i) {
        if (fPool->fDepth == fPool->fTexts.size()) fPool->fTexts.push_back(std::make_unique<PMString>());
        PMString* text = fPool->fTexts[fPool->fDepth++].get();
        if (text->Units().capacity() > kKeptUnits) std::u16string().swap(text->Units());
        text->clear();
        fTexts[i] = text;
    }
}
