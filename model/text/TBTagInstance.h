#pragma once
// One style code recognised in field text: where it stood in the parsed text (after the
// insertion, in the story), what it is, and the text it occupied and produced.

#include "TBHTMLTagTable.h"
#include "TBTextTag.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

struct TBTagInstance {
    enum eKind : int32 { kComplexTag = 0, kSimpleTag = 1, kEntityTag = 2 };

    struct HTMLTag {
        PMString fTagText;
        int32 fTagID = kOtherTag;
        K2Vector<PMString> fAttributes;
    };

    int32 fPosition = 0;
    int32 fKind = kComplexTag;
    TBTextTag fTextTag;  // a text tag's copy; kComplexTag only
    HTMLTag fHTMLTag;    // the matched row; kSimpleTag only
    UTF32TextChar fEntityCharacter = 0;
    // Characters of field text the tag occupied; for "<TABLE" and "<STYLE", through the
    // closing tag.
    int32 fTagLength = 0;
    PMString fParameters;    // the text between the tag text and ">"
    PMString fBlockContent;  // "<TABLE" and "<STYLE": the text up to the closing tag
    PMString fSourceText;    // the tag exactly as written
    // Characters the tag was replaced by in the parsed text.
    int32 fContentLength = 0;
};
