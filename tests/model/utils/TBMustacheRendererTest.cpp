// The plug-in's mustache renderer against the mstch library itself: the library cannot go
// into the plug-in (it is not position-independent) but links into this test program, so
// every template here is rendered by both and must come out the same.

#include "TBJSONEvaluation.h"
#include "TBMustacheRenderer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <mstch/mstch.hpp>

#include <string>

namespace {

constexpr const char* kContext = R"({
    "name": "Chris", "html": "<a href=\"x\">'&'/</a>", "zero": 0, "one": 1, "real": 0.1, "big": 1e20,
    "nothing": null, "yes": true, "no": false, "empty": "", "list": [1, 2, 3],
    "none": [], "people": [{"name": "a", "age": 3}, {"name": "b"}], "grid": [[1, 2], [3]],
    "person": {"name": "p", "address": {"city": "Q"}}, "deep": {"a": {"b": {"c": "D"}}}, "emptyObject": {}
})";

class MustacheRendererTest : public ::testing::TestWithParam<const char*> {
protected:
    static mstch::map Context()
    {
        rapidjson::Document document;
        document.Parse(kContext);
        return to_object(document);
    }
};

TEST_P(MustacheRendererTest, RendersAsMstch)
{
    const mstch::map context = Context();
    const std::string templateText = GetParam();
    EXPECT_EQ(TBMustacheRenderer::Render(templateText, context), mstch::render(templateText, context));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Variables, MustacheRendererTest, ::testing::Values(
    "Hello {{name}}!",
    "{{html}}|{{{html}}}|{{&html}}|{{ html }}|{{{ html }}}|{{& html}}",
    // Numbers mstch cuts to six digits are written in full (see the evaluation tests).
    "[{{zero}}][{{one}}][{{real}}][{{big}}][{{nothing}}][{{yes}}][{{no}}][{{empty}}]",
    "[{{list}}][{{person}}][{{missing}}][{{.}}]",
    "{{person.name}} {{person.address.city}} {{deep.a.b.c}} {{person.missing.city}} {{missing.name}}",
    "{{person.address}}",
    "no tags at all",
    "",
    "{{unclosed",
    "{{name}} {{",
    "a {{! a comment }} b",
    "{{!multi\nline\ncomment}}x"));

INSTANTIATE_TEST_SUITE_P(Sections, MustacheRendererTest, ::testing::Values(
    "{{#yes}}Y{{/yes}}{{#no}}N{{/no}}{{^no}}!N{{/no}}{{^yes}}!Y{{/yes}}",
    "{{#zero}}Z{{/zero}}{{^zero}}!Z{{/zero}}{{#one}}O{{/one}}",
    "{{#empty}}E{{/empty}}{{^empty}}!E{{/empty}}{{#name}}[{{.}}]{{/name}}",
    "{{#nothing}}N{{/nothing}}{{^nothing}}!N{{/nothing}}{{^missing}}!M{{/missing}}",
    "{{#list}}<{{.}}>{{/list}}{{#none}}x{{/none}}{{^none}}no items{{/none}}",
    "{{#people}}{{name}}:{{age}}{{^age}}?{{/age}} {{/people}}",
    "{{#people}}{{name}} of {{person.name}}, {{/people}}",
    "{{#grid}}({{#.}}{{.}}{{/.}}){{/grid}}",
    "{{#person}}{{name}} in {{address.city}} ({{#address}}{{city}}/{{name}}{{/address}}){{/person}}",
    "{{#deep.a}}{{b.c}}{{/deep.a}}",
    "{{#emptyObject}}shown{{/emptyObject}}",
    "{{#real}}R{{/real}}{{#big}}B{{/big}}",
    "{{^nothing}}[{{.}}]{{/nothing}}",
    "{{#list}}{{#list}}{{.}}{{/list}};{{/list}}",
    "{{/stray}}after",
    "{{#list}}unclosed {{.}}"));

INSTANTIATE_TEST_SUITE_P(StandaloneLines, MustacheRendererTest, ::testing::Values(
    "Begin\n{{#yes}}\nInside\n{{/yes}}\nEnd\n",
    "Begin\n  {{#yes}}  \n  Inside\n  {{/yes}}\t\nEnd",
    "Begin\r\n{{#yes}}\r\nInside\r\n{{/yes}}\r\nEnd",
    "{{#yes}}\nfirst line",
    "last line\n{{/yes}}",
    "| {{#yes}} {{/yes}} |\n",
    "A\n{{#yes}}{{/yes}}\nB\n",
    "A\n{{! comment }}\nB\n  {{!indented}}  \nC",
    "A\n{{#list}}\n- {{.}}\n{{/list}}\nZ",
    "A\n{{name}}\nB\n",
    "A\n  {{> partial}}\nB",
    "{{> partial}}x",
    "A\n{{^none}}\nnone\n{{/none}}\n"));

INSTANTIATE_TEST_SUITE_P(Delimiters, MustacheRendererTest, ::testing::Values(
    "{{=<% %>=}}<% name %> {{name}}",
    "{{= | | =}}|name| |#yes|y|/yes|",
    "A\n{{=<% %>=}}\n<%name%>\n",
    "{{=<% %>=}}<%{html}%>|<%&html%>",
    "{{#yes}}{{=[ ]=}}[name]{{/yes}}[/yes]"));
// clang-format on

// Depth is bounded where the library has no bound at all: sections nested 256 deep render,
// deeper templates render nothing, and a name of more than 256 parts names nothing.
TEST(MustacheRendererDepthTest, NestingBeyondTheBoundRendersNothing)
{
    const auto nested = [](size_t depth) {
        std::string text;
        for (size_t i = 0; i < depth; ++i) text += "{{#yes}}";
        text += "x";
        for (size_t i = 0; i < depth; ++i) text += "{{/yes}}";
        return text;
    };
    const mstch::map context{{"yes", true}, {"a", mstch::map{{"a", std::string("leaf")}}}};
    EXPECT_EQ(TBMustacheRenderer::Render(nested(256), context), "x");
    EXPECT_EQ(TBMustacheRenderer::Render(nested(257), context), "");
    EXPECT_EQ(TBMustacheRenderer::Render(nested(100000), context), "");

    EXPECT_EQ(TBMustacheRenderer::Render("{{a.a}}", context), "leaf");
    std::string dotted = "a";
    for (int i = 0; i < 100000; ++i) dotted += ".a";
    EXPECT_EQ(TBMustacheRenderer::Render("[{{" + dotted + "}}]", context), "[]");
}

// Sections over a list nested in each other multiply their passes: 3^30 passes stop with a
// clear error whether they write anything or not, while 3^10 still render as mstch does.
TEST(MustacheRendererWorkTest, PassesBeyondTheBoundStopRendering)
{
    const auto nested = [](size_t depth, const std::string& inner) {
        std::string text;
        for (size_t i = 0; i < depth; ++i) text += "{{#items}}";
        text += inner;
        for (size_t i = 0; i < depth; ++i) text += "{{/items}}";
        return text;
    };
    const mstch::map context{{"items", mstch::array{std::string("a"), std::string("b"), std::string("c")}},
                             {"name", std::string("n")}};
    const std::string fits = nested(10, "[{{.}}{{name}}]");
    EXPECT_EQ(TBMustacheRenderer::Render(fits, context), mstch::render(fits, context));
    for (const std::string& inner : {std::string("[{{.}}{{name}}]"), std::string()}) {
        SCOPED_TRACE(inner);
        EXPECT_THROW(TBMustacheRenderer::Render(nested(30, inner), context), TBMustacheRenderer::TooMuchWork);
    }
}

}  // namespace
