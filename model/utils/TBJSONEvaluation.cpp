#include "TBJSONEvaluation.h"

#include "TBMustacheRenderer.h"
#include "jmespath/JMESPath.h"

#include <rapidjson/error/en.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Arrays and objects nested deeper than this are refused before any parser sees them:
// parsing, copying, searching, converting and freeing the values all recurse per level.
constexpr std::size_t kMaxJSONDepth = 1000;

// The byte offset of the first "[" or "{" (outside strings) that opens a level beyond
// kMaxJSONDepth, or npos when the text nests no deeper.
std::size_t TooDeepAt(const std::string& json)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJSONDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string::npos;
}

std::string TooDeepMessage()
{
    return "JSON nested deeper than " + std::to_string(kMaxJSONDepth) + " levels";
}

std::string DescribeCompileError(const JMESPathError& error)
{
    if (error.fKind == JMESPathErrorKind::kSyntax) {
        return "Error at position: " + std::to_string(error.fPosition) + "\n";
    }
    return error.fMessage;
}

bool16 SearchJSON(const std::string& json, const std::string& expressionText, std::string& result)
{
    const JMESPathExpression expression(expressionText);
    if (!expression.IsValid()) {
        result = DescribeCompileError(expression.GetCompileError());
        return kFalse;
    }
    if (TooDeepAt(json) != std::string::npos) {
        result = TooDeepMessage();
        return kFalse;
    }
    const JMESPathValue document = JMESPathValue::parse(json);
    const JMESPathResult found = expression.Search(document);
    if (!found.fSucceeded) {
        result = found.fError.fMessage;
        return kFalse;
    }
    result = found.fValue.dump();
    return kTrue;
}

mstch::node ToNode(const rapidjson::Value& value)
{
    if (value.IsArray()) return to_array(value);
    if (value.IsObject()) return to_object(value);
    return to_value(value);
}

}  // namespace

bool16 evaluate_jmespath(const std::string& json, const std::string& expression, std::string& result)
{
    try {
        return SearchJSON(json, expression, result);
    } catch (const std::exception& failure) {
        result = failure.what();
    } catch (...) {
        result = "unhandled exception";
    }
    return kFalse;
}

bool16 evaluate_mustache(const std::string& json, const std::string& templateText, std::string& result)
{
    try {
        if (const std::size_t at = TooDeepAt(json); at != std::string::npos) {
            result = "JSON parse error: " + TooDeepMessage() + " (" + std::to_string(at) + ")";
            return kFalse;
        }
        rapidjson::Document document;
        document.Parse(json.c_str(), json.size());
        if (document.HasParseError()) {
            char message[512];
            std::snprintf(message, sizeof(message), "JSON parse error: %s (%lu)",
                          rapidjson::GetParseError_En(document.GetParseError()),
                          static_cast<unsigned long>(document.GetErrorOffset()));
            result = message;
            return kFalse;
        }
        // Only an object has members to become the template's names; anything else would
        // be read as one.
        if (!document.IsObject()) {
            result = "JSON root is not an object";
            return kFalse;
        }
        result = TBMustacheRenderer::Render(templateText, to_object(document));
        return kTrue;
    } catch (const TBMustacheRenderer::TooMuchWork& failure) {
        result = failure.what();
    } catch (...) {
        result = "unhandled exception";
    }
    return kFalse;
}

mstch::node to_value(const rapidjson::Value& value)
{
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (value.IsBool()) return value.GetBool();
    if (value.IsInt()) return value.GetInt();
    // Article numbers and codes run beyond 32 bits and must come out digit for digit; as
    // a double they would lose digits beyond 2^53. Never zero, they are true in sections
    // as their text is.
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    if (value.IsUint64()) return std::to_string(value.GetUint64());
    // Doubles are the numbers written with a fraction or exponent and those too large
    // for 64 bits.
    if (value.IsDouble()) return value.GetDouble();
    return nullptr;
}

mstch::map to_object(const rapidjson::Value& object)
{
    mstch::map map;
    if (!object.IsObject()) return map;
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        // insert keeps what is there: the first of a repeated name wins.
        map.insert({std::string(member->name.GetString(), member->name.GetStringLength()), ToNode(member->value)});
    }
    return map;
}

mstch::array to_array(const rapidjson::Value& array)
{
    mstch::array items;
    if (!array.IsArray()) return items;
    items.reserve(array.Size());
    for (const auto& element : array.GetArray()) items.push_back(ToNode(element));
    return items;
}
