#pragma once
// Script values for the property tests: a list of strings, and back.

#include "scripting/ScriptData.h"

#include <initializer_list>
#include <string>
#include <vector>

inline ScriptData Strings(std::initializer_list<const char*> texts)
{
    ScriptListData list;
    for (const char* text : texts) list.push_back(ScriptData::String(PMString(text)));
    return ScriptData::List(list);
}

inline std::vector<std::string> StringsOf(const ScriptData& value)
{
    ScriptListData list;
    value.GetList(list);
    std::vector<std::string> texts;
    for (const ScriptData& element : list) texts.push_back(element.GetPMString().GetUTF8String());
    return texts;
}
