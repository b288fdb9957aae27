#pragma once
// A text of the calling thread to build an intermediate result in, borrowed for the life of
// the object. Formatting builds a text for every field of every record; a fresh string per
// step made allocation the largest share of it, while the thread's texts keep their room
// from one field to the next. Borrowing nests: a formatting that formats another field on
// the way gets a text of its own.

#include "base/PMString.h"

#include <memory>
#include <vector>

class TBScratchText {
public:
    // `count` texts (at most kMostTexts), each starting empty.
    static constexpr size_t kMostTexts = 2;
    explicit TBScratchText(size_t count = 1);
    ~TBScratchText() { fPool->fDepth -= fCount; }
    TBScratchText(const TBScratchText&) = delete;
    TBScratchText& operator=(const TBScratchText&) = delete;

    PMString& Text(size_t i = 0) { return *fTexts[i]; }

    struct Pool {
        std::vector<std::unique_ptr<PMString>> fTexts;
        size_t fDepth = 0;
    };

private:
    // Looked up once per borrowing: the thread's storage is reached through a call.
    Pool* fPool;
    size_t fCount;
    PMString* fTexts[kMostTexts];
};
