#pragma once
// The parse model of the regular auto pickup: templates split into field and literal
// elements, one record's text parsed with them into named fields, and the record delimiter
// found in text. Works on text alone; the pickup maps the positions onto its story.

#include "base/PMString.h"

#include <string>
#include <vector>

class ITBField;
class ITBRecord;

struct TBParsedField {
    TBParsedField(const PMString& name, const PMString& content, int32 position);
    // Keeps the content without the characters that carry field markers (U+FEFF).
    void SetContent(const PMString& content);

    int32 fLength = 0;      // characters the field covers in the text as found
    PMString fName;
    PMString fContent;
    int32 fPosition = 0;    // relative to the parsed text until AddPositions
    ITBField* fField = nullptr;  // the record's field once resolved; not owned
};

struct TBParsedRecord {
    void AddPositions(int32 offset);
    // The first field whose name equals `name` ignoring case, or nil.
    TBParsedField* GetFieldByName(const PMString& name);

    std::vector<TBParsedField> fFields;  // in the order the parse added them
    ITBRecord* fRecord = nullptr;        // the project's record once resolved; not owned
};

struct TBParseElement {
    enum eType : int32 {
        kNone = 0,
        kFieldName = 1,
        kText = 2,
    };
    bool IsEmpty() const { return fType == kNone || fText.IsEmpty(); }

    eType fType = kNone;
    PMString fText;
};

class TBParseElements : public std::vector<TBParseElement> {
public:
    // Splits a template whose caret forms are already converted: a name in brackets is a
    // field, other text is literal, a stray "]" is literal, an unclosed "[" makes the rest a
    // field name, "[]" adds nothing.
    static TBParseElements FromTemplate(const PMString& converted);

    // The nearest element of `type` after (or before) `index`; -1 when none.
    int32 GetNext(int32 index, TBParseElement::eType type) const;
    int32 GetPrevious(int32 index, TBParseElement::eType type) const;
    // The start of the last occurrence of `what` that starts before `limit`, or -1.
    static int32 LastIndexOfString(const PMString& text, const PMString& what, int32 limit);

    // Add the fields the elements describe at the beginning (or at the end) of one
    // record's text; false when a literal was missing (the fields found until then stay).
    bool ParseStart(const PMString& text, TBParsedRecord& record) const;
    bool ParseEnd(const PMString& text, TBParsedRecord& record) const;
};

namespace TBAutoPickupDelimiter {

// The delimiter as positions: a character, or "(" ... ")" for any one of the characters
// between (an unclosed group runs to the end).
std::vector<std::u16string> Positions(const PMString& delimiter);
// The first index at or after `from` and before `end` where the positions match one text
// character each (none may run past `end`); `end` when there is none.
int32 FindNext(const std::u16string& text, int32 from, int32 end, const std::vector<std::u16string>& positions);

}  // namespace TBAutoPickupDelimiter
