#pragma once
// What the commands of a template item's script label share: their attributes, the product's
// fields they name and the values read from them, bounds and moves through the host's
// geometry and transform facades, and the one error every command reports its failure in.

#include "TBError.h"
#include "TBID.h"
#include "TBScriptLabelErrors.h"
#include "TBXMLClassMapper.h"

#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

class IDataBase;
class ITBField;
class ITBProductGroupWrapper;
class ITBXMLNode;
class ITextModel;

namespace TBScriptLabelCommands {

inline PMString Word(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The command's attribute; empty for a missing optional one, the class mapper's rule
// violation for a missing mandatory one.
PMString Attribute(ITBXMLNode* command, const char* name, bool16 mandatory);
// The product's field of that name (white space not counting); nil for an empty name;
// 0x53569 (attribute, name) when the product has none.
ITBField* Field(ITBProductGroupWrapper* product, const char* attribute, const PMString& name);
// The field's content as a length in points of the document's units (horizontal or
// vertical); 0x5356A (name, content) when it is none.
PMReal Length(ITBField* field, const PMString& name, bool16 horizontal, IDataBase* db);
// The field's content as a plain number; 0x5356A when it is none.
PMReal Number(ITBField* field, const PMString& name);

// Path bounds in pasteboard coordinates.
PMRect Bounds(const UIDRef& item);
PMRect Bounds(const UIDList& items);
// Throws 0x53517 with the host's text for a failed geometry call, clearing its error.
void Check(ErrorCode result);
void Translate(const UIDList& items, const PMPoint& about, PMReal dx, PMReal dy);

// Puts a copy of [start, start + length) of the story at `at` (not inside the range): the
// text through the host's copy, each anchored item as a copy of its page item anchored at
// its character. False, the host's error cleared, when a step was refused.
bool CopyWithAnchoredItems(ITextModel* story, int32 start, int32 length, int32 at);

// Runs a command's body: every TBError or rule violation in it leaves as 0x53568 with the
// command word and the inner message.
template <class Body>
void AsCommand(const char* word, Body body)
{
    try {
        body();
    } catch (const TBError& failure) {
        throw TBError(kTBScriptLabelCommandErr, Word(word), failure.GetErrorText());
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        throw TBError(kTBScriptLabelCommandErr, Word(word), violation.GetMessage());
    }
}

}  // namespace TBScriptLabelCommands
