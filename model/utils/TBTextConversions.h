#pragma once
// The text conversions of the general utility service (which forwards its operations of
// the same names here): the caret notation of settings fields, control characters in field
// names and JSON to XML. None of them throws or reports an error; each leaves its input
// alone when it finds nothing to do. The service's character references and HTML clean-up
// are the text styling's (the text styler and TBHTMLTextParsing).

#include "base/BaseTypes.h"

#include <string>

class PMString;

class TBTextConversions {
public:
    TBTextConversions() = delete;

    // Caret codes ("^t") to the characters they stand for. A caret before a character
    // that is no meta-character, and a caret at the end, stay as typed; "^^" is one caret.
    static void ConvertFromUI(PMString& text);
    // Every character of the meta-character table to its caret code; a caret becomes "^^",
    // so ConvertFromUI restores the text exactly.
    static void ConvertToUI(PMString& text);
    // The first row's answer, or 0 when no row has the character.
    static UTF32TextChar FindActualCharFromMetaChar(UTF32TextChar meta);
    static UTF32TextChar FindMetaCharFromActualChar(UTF32TextChar actual);

    // Removes control characters, walking from the end; logs each removed code when the
    // debug log is on. True when anything was removed.
    static bool16 RemoveIllegalFieldNameChars(PMString& name);

    // The tagged XML form of a JSON object (when the text starts with "{") or array
    // (otherwise): one element per value, named by its key (or "JsonItem"), with a "type"
    // attribute ("json:object", "json:string", ...) and a "name" attribute holding the key,
    // members in key order, one value per line indented by tabs. Text that does not parse,
    // or that would nest elements more than 1000 deep, gives the form of an empty object or
    // array. Characters that XML cannot hold are left out of names and values.
    static std::string ConvertJSONtoXML(const std::string& json);
};
