#pragma once
// JSON field content reshaped before it is shown or placed: a JMESPath expression picks
// values out of it, a mustache template renders text from it. Used by the field
// preprocessor and by the Lua function processjson. All texts are UTF-8; the JSON text
// comes first, the expression or template second, and the result text is replaced.

#include "base/BaseTypes.h"

#include <rapidjson/document.h>
#include <mstch/mstch.hpp>

#include <string>

// kTrue: `result` holds the query result as compact JSON ("null" when nothing matched).
// kFalse: `result` holds why not: "Error at position: <byte offset>\n" for a syntax error
// in the expression, the engine's message for its other errors, the JSON parser's
// message for invalid JSON, "JSON nested deeper than 1000 levels" for JSON that nests
// arrays and objects deeper than that.
bool16 evaluate_jmespath(const std::string& json, const std::string& expression, std::string& result);

// kTrue: `result` holds the template rendered over the members of the JSON object.
// kFalse: "JSON parse error: <message> (<offset>)" for invalid JSON (also for JSON nested
// deeper than 1000 levels), "JSON root is not an object" when the root has no members to
// offer, "unhandled exception" otherwise.
bool16 evaluate_mustache(const std::string& json, const std::string& templateText, std::string& result);

// A string, boolean, 32-bit integer or floating-point number as the template value of the
// same kind; an integer beyond 32 bits (to 64 bits, signed or not) as its decimal text,
// which renders and tests the same (template values hold no wider integer); null, objects
// and arrays as the empty value.
mstch::node to_value(const rapidjson::Value& value);
// The members of an object, the first of a repeated name winning (empty for a non-object).
mstch::map to_object(const rapidjson::Value& object);
// The elements of an array (empty for a non-array).
mstch::array to_array(const rapidjson::Value& array);
