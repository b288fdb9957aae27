// The parser's answers about the fields a text reads and the fields a list of name patterns
// chooses.

#include "TBEmbeddedCommandParser.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRegExUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"

#include "TBStringUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <memory>
#include <new>

namespace {

constexpr int32 kFindFieldsFieldStr = 4;

}  // namespace

int32 TBEmbeddedCommandParser::FindFields(const PMString& text, StringList& names)
{
    try {
        PMString copy(text);
        if (Utils<ITBUtils> utils; utils) utils->DecryptDataInline(copy, nullptr, nullptr);
        TBCommandSequence sequence;
        Compile(copy, sequence);
        FindFields(sequence, names);
    } catch (const TBError&) {
        return 1;
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

void TBEmbeddedCommandParser::FindFields(const TBCommandSequence& sequence, StringList& names)
{
    for (const TBCommandAndParams& command : sequence) {
        if (command.GetCommand() == kFindFieldsFieldStr) {
            StringList parameters;
            command.ToParamsList(nullptr, parameters);
            if (!parameters.empty()) names.push_back(parameters.front());
            continue;
        }
        for (int32 i = 0; i < command.GetParamCount(); ++i) FindFields(command.Param(static_cast<size_t>(i)), names);
    }
}

K2Vector<int32> TBEmbeddedCommandParser::GetMatchingFieldIndexes(const PMString* first, const PMString* last) const
{
    K2Vector<int32> indexes;
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBRegExUtils> regex;
    if (!definitions || !regex) return indexes;
    for (const PMString* pattern = first; pattern != last; ++pattern) {
        if (!regex->Compile(*pattern)) continue;
        for (int32 i = 0; i < definitions->Length(); ++i) {
            const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            if (!definition) continue;
            const PMString& name = definition->GetName();
            if (regex->Match(name) && regex->GetMatchStart() == 0 && regex->GetMatchEnd() == name.CharCount())
                indexes.push_back(i);
        }
    }
    return indexes;
}

int32 TBEmbeddedCommandParser::DelimitedStringToK2Vector(const PMString& text, const PMString& delimiter,
                                                         StringList& out, bool16 strip) const
{
    // Split once: asking for each item by its index would split the text again every time.
    for (PMString& item : TBStringUtils::GetItems(text, delimiter)) {
        if (item.IsEmpty()) continue;
        if (strip) TBStringUtils::StripWhiteSpace(item);
        out.push_back(std::move(item));
    }
    return static_cast<int32>(out.size());
}
