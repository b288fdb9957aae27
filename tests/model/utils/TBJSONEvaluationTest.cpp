// JMESPath and mustache evaluation of JSON field content: result and error texts,
// conversion of JSON into template values, and rendering as mstch renders.

#include "TBJSONEvaluation.h"
#include "TBMustacheRenderer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace {

// The pointer form of boost::get gives a null pointer when the node holds another type, where the
// reference form would throw.
bool IsEmptyValue(const mstch::node& node)
{
    return boost::get<std::nullptr_t>(&node) != nullptr;
}

// The outcome of one call: fText holds the result on success and the error text on failure.
struct Evaluation {
    bool16 fSucceeded;
    std::string fText;
};

Evaluation Query(const std::string& json, const std::string& expression)
{
    // The placeholder is not among the expected texts, so an evaluator that returned without
    // writing its output would fail the comparisons.
    std::string result = "untouched";
    const bool16 succeeded = evaluate_jmespath(json, expression, result);
    return {succeeded, result};
}

Evaluation Render(const std::string& json, const std::string& templateText)
{
    std::string result = "untouched";
    const bool16 succeeded = evaluate_mustache(json, templateText, result);
    return {succeeded, result};
}

// A missing member gives null and still counts as success. The filter keeps the elements of [1,2]
// that are above 1, which leaves [2], still a list.
TEST(EvaluateJMESPathTest, WritesTheResultAsCompactJSON)
{
    const std::string json = R"({"a": {"b": [1, 2]}})";
    const struct {
        const char* fExpression;
        const char* fResult;
    } cases[] = {
        {"a.b", "[1,2]"},
        {"a.c", "null"},
        {"a", R"({"b":[1,2]})"},
        {"a.b[?@ > `1`]", "[2]"},
        {"{x: a.b[0], y: 'q\"'}", R"({"x":1,"y":"q\""})"},
    };
    for (const auto& c : cases) {
        const Evaluation evaluation = Query(json, c.fExpression);
        EXPECT_EQ(evaluation.fSucceeded, kTrue) << c.fExpression;
        EXPECT_EQ(evaluation.fText, c.fResult) << c.fExpression;
    }
    EXPECT_EQ(Query(R"({"a": "x"})", "a").fText, "\"x\"");
    // Non-ASCII text stays UTF-8 rather than \u escapes.
    EXPECT_EQ(Query("{\"a\": \"\\u00e9\xE2\x9C\x93\"}", "a").fText, "\"\xC3\xA9\xE2\x9C\x93\"");
}

// Positions count from 0. "a[" ends at offset 2, where the parser still needs more, and in "a..b"
// the second dot stands at 2. The newline belongs to the error text.
TEST(EvaluateJMESPathTest, SyntaxErrorsGiveTheirPosition)
{
    const Evaluation unfinished = Query(R"({"a": 1})", "a[");
    EXPECT_EQ(unfinished.fSucceeded, kFalse);
    EXPECT_EQ(unfinished.fText, "Error at position: 2\n");
    // The expression is compiled before the JSON is read.
    EXPECT_EQ(Query("not json", "a..b").fText, "Error at position: 2\n");
}

// The prefix gives the kind of error: a string passed to abs, a function that does not exist, one
// argument too many, and a slice step of 0.
TEST(EvaluateJMESPathTest, EngineErrorsGiveTheirMessage)
{
    const Evaluation type = Query(R"({"a": "x"})", "abs(a)");
    EXPECT_EQ(type.fSucceeded, kFalse);
    EXPECT_TRUE(type.fText.starts_with("invalid-type: abs()")) << type.fText;
    EXPECT_TRUE(Query("{}", "nope(@)").fText.starts_with("unknown-function:"));
    EXPECT_TRUE(Query("{}", "abs(@, @)").fText.starts_with("invalid-arity:"));
    EXPECT_TRUE(Query("[]", "[::0]").fText.starts_with("invalid-value:"));
}

TEST(EvaluateJMESPathTest, InvalidJSONGivesTheParserMessage)
{
    const Evaluation evaluation = Query(R"({"a": )", "a");
    EXPECT_EQ(evaluation.fSucceeded, kFalse);
    EXPECT_TRUE(evaluation.fText.starts_with("[json.exception.parse_error.101]")) << evaluation.fText;
}

TEST(EvaluateJMESPathTest, AnyRootIsSearched)
{
    EXPECT_EQ(Query("[1, 2, 3]", "[-1]").fText, "3");
    EXPECT_EQ(Query("\"text\"", "length(@)").fText, "4");
    EXPECT_EQ(Query("null", "a").fText, "null");
}

TEST(EvaluateMustacheTest, RendersMembersOfTheRoot)
{
    const Evaluation hello = Render(R"({"name": "x"})", "Hello {{name}}");
    EXPECT_EQ(hello.fSucceeded, kTrue);
    EXPECT_EQ(hello.fText, "Hello x");
}

TEST(EvaluateMustacheTest, NumbersBecomeTheirTemplateValues)
{
    // 18446744073709551615 is the largest unsigned 64-bit integer. The number one above it is read
    // as a double, which holds 2 to the power of 64 exactly, so it still prints unchanged. The
    // last case shows the tag escaping HTML.
    const struct {
        const char* fJSON;
        const char* fRendered;
    } cases[] = {
        // Integers are written exactly, 64 bits wide (an article number is no float).
        {R"({"n": 3000000000})", "[3000000000]"},
        {R"({"n": -3000000000})", "[-3000000000]"},
        {R"({"n": 4006381333931})", "[4006381333931]"},
        {R"({"n": -9223372036854775808})", "[-9223372036854775808]"},
        {R"({"n": 18446744073709551615})", "[18446744073709551615]"},
        {R"({"n": 7})", "[7]"},
        {R"({"n": 2147483647})", "[2147483647]"},
        {R"({"n": -2147483648})", "[-2147483648]"},
        // Other numbers in the shortest form that reads back as the same number.
        {R"({"n": 1.5})", "[1.5]"},
        {R"({"n": 1234567.5})", "[1234567.5]"},
        {R"({"n": 0.1})", "[0.1]"},
        {R"({"n": 0.3333333333})", "[0.3333333333]"},
        {R"({"n": -2.0})", "[-2]"},
        {R"({"n": 1e3})", "[1000]"},
        {R"({"n": 18446744073709551616})", "[18446744073709551616]"},
        {R"({"n": 1e300})", "[1e+300]"},
        {R"({"n": null})", "[]"},
        {R"({"n": true})", "[true]"},
        {R"({"n": "<b>"})", "[&lt;b&gt;]"},
    };
    for (const auto& c : cases) {
        const Evaluation evaluation = Render(c.fJSON, "[{{n}}]");
        EXPECT_EQ(evaluation.fSucceeded, kTrue) << c.fJSON;
        EXPECT_EQ(evaluation.fText, c.fRendered) << c.fJSON;
    }
}

TEST(EvaluateMustacheTest, LargeIntegersAreTrueInSections)
{
    // One of the two sections renders, which tells whether n counts as true. 2147483648 is one
    // above the largest 32-bit int and so becomes a text value, while zero must stay false in both
    // number forms.
    const std::string templateText = "{{#n}}yes {{.}}{{/n}}{{^n}}no{{/n}}";
    EXPECT_EQ(Render(R"({"n": 2147483648})", templateText).fText, "yes 2147483648");
    EXPECT_EQ(Render(R"({"n": -4006381333931})", templateText).fText, "yes -4006381333931");
    EXPECT_EQ(Render(R"({"n": 0})", templateText).fText, "no");
    EXPECT_EQ(Render(R"({"n": 0.0})", templateText).fText, "no");
}

// RapidJSON keeps both members of the same name in its document, so the conversion into a map
// decides which one the template sees.
TEST(EvaluateMustacheTest, FirstOfARepeatedNameWins)
{
    EXPECT_EQ(Render(R"({"a": "first", "a": "second"})", "{{a}}").fText, "first");
}

TEST(EvaluateMustacheTest, SectionsWalkNestedArraysAndObjects)
{
    const std::string json = R"({"order": {"id": 7, "lines": [{"sku": "A", "qty": 2}, {"sku": "B", "qty": 0}]},
                                 "tags": [], "matrix": [[1, 2], [3]]})";
    // A line with nothing but a section tag vanishes together with its newline. A qty of 0 is
    // false and so opens the inverted section. In the matrix {{#.}} walks the inner lists: [1, 2]
    // gives (12) and [3] gives (3).
    const std::string templateText =
        "{{#order}}Order {{id}}:\n"
        "{{#lines}}\n"
        "- {{sku}} x{{qty}}{{^qty}} (none){{/qty}}\n"
        "{{/lines}}\n"
        "{{/order}}"
        "{{^tags}}no tags{{/tags}}|{{order.lines.0.sku}}|{{order.id}}|"
        "{{#matrix}}({{#.}}{{.}}{{/.}}){{/matrix}}";
    const Evaluation evaluation = Render(json, templateText);
    EXPECT_EQ(evaluation.fSucceeded, kTrue);
    // Dotted names reach into objects but not into lists by index: order.id gives 7 while
    // order.lines.0.sku gives nothing, hence the two bars side by side.
    EXPECT_EQ(evaluation.fText, "Order 7:\n- A x2\n- B x0 (none)\nno tags||7|(12)(3)");
}

TEST(EvaluateMustacheTest, InvalidJSONGivesTheParseErrorAndOffset)
{
    // The number in parentheses is an offset from 0: the value is missing after the 5 characters
    // of {"a": and below, the second {} starts at 3. The error comes even for an empty template.
    const Evaluation evaluation = Render(R"({"a":)", "{{a}}");
    EXPECT_EQ(evaluation.fSucceeded, kFalse);
    EXPECT_EQ(evaluation.fText, "JSON parse error: Invalid value. (5)");
    EXPECT_EQ(Render(R"({} {})", "").fText,
              "JSON parse error: The document root must not be followed by other values. (3)");
}

TEST(JSONEvaluationTest, JSONNestedTooDeeplyIsRefusedNotEvaluated)
{
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The object is level 1, so the 1000th bracket opens level 1001. The first bracket stands at
    // offset 5, which puts that one at 5 + 999 = 1004, the offset in the rendering error.
    const std::string deep = "{\"a\":" + nested(100000) + "}";
    const Evaluation query = Query(deep, "a");
    EXPECT_EQ(query.fSucceeded, kFalse);
    EXPECT_EQ(query.fText, "JSON nested deeper than 1000 levels");
    const Evaluation rendering = Render(deep, "{{a}}");
    EXPECT_EQ(rendering.fSucceeded, kFalse);
    EXPECT_EQ(rendering.fText, "JSON parse error: JSON nested deeper than 1000 levels (1004)");

    // Brackets inside strings do not nest, and 1000 levels are still evaluated.
    const std::string inString = R"({"a":")" + std::string(2000, '[') + R"(\"["})";
    EXPECT_EQ(Render(inString, "{{a}}").fSucceeded, kTrue);
    // 999 lists inside the object make exactly 1000 levels, the deepest still accepted. The
    // outermost list holds one element, hence the length of 1.
    const std::string limit = "{\"a\":" + nested(999) + "}";
    EXPECT_EQ(Query(limit, "length(a)").fText, "1");
    EXPECT_EQ(Render(limit, "{{#a}}x{{/a}}").fSucceeded, kTrue);
}

// Each of the 40 nested sections repeats its content for both elements of a, so the innermost
// would run 2 to the power of 40 times. The limit of 4194304 steps is 2 to the power of 22.
TEST(EvaluateMustacheTest, TemplateThatRepeatsTooOftenGivesItsError)
{
    std::string templateText;
    for (int i = 0; i < 40; ++i) templateText = "{{#a}}" + templateText + "{{/a}}";
    const Evaluation evaluation = Render(R"({"a": [1, 2]})", templateText);
    EXPECT_EQ(evaluation.fSucceeded, kFalse);
    EXPECT_EQ(evaluation.fText, "Template rendering stopped after 4194304 steps: its sections repeat over lists too often");
}

TEST(EvaluateMustacheTest, RootThatIsNoObjectIsRefused)
{
    for (const char* json : {"[1, 2]", "\"text\"", "3", "true", "false", "null"}) {
        const Evaluation evaluation = Render(json, "{{a}}");
        EXPECT_EQ(evaluation.fSucceeded, kFalse) << json;
        EXPECT_EQ(evaluation.fText, "JSON root is not an object") << json;
    }
}

TEST(JSONTemplateValuesTest, ConvertEachKindOfValue)
{
    rapidjson::Document document;
    document.Parse(R"({"s": "x", "t": true, "i": 7, "big": 3000000000, "d": 1.5, "huge": 1e300, "z": null,
                       "o": {"k": [1, {"m": "n"}]}, "o2": {"k": 1}})");
    ASSERT_FALSE(document.HasParseError());

    const mstch::node text = to_value(document["s"]);
    const mstch::node flag = to_value(document["t"]);
    const mstch::node small = to_value(document["i"]);
    const mstch::node real = to_value(document["d"]);
    const mstch::node huge = to_value(document["huge"]);
    // The reference form of boost::get throws when the node holds another type, so these lines
    // check the chosen type as well as the value: 7 has to be an int and 1.5 a double.
    EXPECT_EQ(boost::get<std::string>(text), "x");
    EXPECT_EQ(boost::get<bool>(flag), true);
    EXPECT_EQ(boost::get<int>(small), 7);
    EXPECT_EQ(boost::get<double>(real), 1.5);
    EXPECT_EQ(boost::get<double>(huge), 1e300);
    // Template values hold no 64-bit integer: its decimal text renders and tests the same.
    EXPECT_EQ(boost::get<std::string>(to_value(document["big"])), "3000000000");
    EXPECT_TRUE(IsEmptyValue(to_value(document["z"])));
    // Objects and arrays given to to_value directly are empty values.
    EXPECT_TRUE(IsEmptyValue(to_value(document["o"])));

    // to_object converts nested values too, where to_value gave an empty value for "o". inner and
    // list refer into root, which must outlive them.
    const mstch::map root = to_object(document);
    const auto& inner = boost::get<mstch::map>(root.at("o"));
    const auto& list = boost::get<mstch::array>(inner.at("k"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(boost::get<int>(list[0]), 1);
    EXPECT_EQ(boost::get<std::string>(boost::get<mstch::map>(list[1]).at("m")), "n");

    // Wrong kinds give empty containers instead of reading members that are not there.
    EXPECT_TRUE(to_object(document["s"]).empty());
    EXPECT_TRUE(to_array(document["o2"]).empty());
}

}  // namespace
