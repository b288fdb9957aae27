#pragma once
// Reads the pairs of a cleansing options text one at a time: "find=replace;" with "=="
// and ";;" standing for "=" and ";". Nothing is trimmed, so white space and line breaks
// between pairs belong to the side next to them. The buffer is borrowed and must outlive
// the parser. The caret codes are converted by the general utility service, which a
// running host offers.

#include "base/BaseTypes.h"

class PMString;

class TBCleansingParser {
public:
    TBCleansingParser(const textchar* buffer, int32 length);

    // The next pair, unescaped and with caret codes ("^t") turned into characters. False,
    // with both sides untouched, when the rest of the text holds no undoubled "=". Throws
    // TBError when there is text left and no general utility service to convert it.
    bool16 GetNextPair(PMString& lhs, PMString& rhs);
    // As GetNextPair, unescaped only.
    bool16 GetNextPairNoConversion(PMString& lhs, PMString& rhs);

private:
    const textchar* fBuffer;
    int32 fLength;
    int32 fPosition = 0;
};
