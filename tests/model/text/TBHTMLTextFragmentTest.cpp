// HTML written back by the fragment's two clean-ups.

#include "TBHTMLTextFragment.h"

#include "base/PMString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8(const WideString& text)
{
    return PMString(text).GetUTF8String();
}

TEST(TBHTMLTextFragmentTest, CleanupReserialisesTheBody)
{
    struct Case {
        const char* html;
        int32 flags;
        const char* expected;
    };
    const Case cases[] = {
        {"<p>a</p>", 0, "<body><p>a</p></body>"},
        {"<P CLASS=x>a  \n b", 0, "<body><p class='x'>a b</p></body>"},
        {"a<br>b<br clear=all>c", 0, "<body>a</br>b<br clear='all'></br>c</body>"},
        {"<!-- note --><b>x</b>", 0, "<body><b>x</b></body>"},
        {"<footnote>n</footnote>", 0, "<body><footnote>n</footnote></body>"},
        {"&lt;B&gt;&amp;<i title=\"a'b\">c</i>", 0, "<body>&lt;B&gt;&amp;<i title='a&#39;b'>c</i></body>"},
        {"<ul>\n<li>x</li>\n</ul>", 0, "<body><ul><li>x</li></ul></body>"},
        {"<ul>\n<li>x</li>\n</ul>", TBHTMLTextFragment::kHTMLPreserveWhitespace,
         "<body><ul>\n<li>x</li>\n</ul></body>"},
    };
    for (const Case& c : cases) {
        TBHTMLTextFragment fragment(c.flags);
        EXPECT_TRUE(fragment.CleanupHTML(WideString(c.html))) << c.html;
        EXPECT_EQ(Utf8(fragment.GetText()), c.expected) << c.html;
    }
}

TEST(TBHTMLTextFragmentTest, CleanupWithoutABodySaysSo)
{
    TBHTMLTextFragment fragment(0);
    EXPECT_FALSE(fragment.CleanupHTML(WideString("<frameset><frame src=a></frameset>")));
    EXPECT_EQ(Utf8(fragment.GetText()), "<<MISSING BODY NODE>>");
    EXPECT_FALSE(fragment.CleanupHTML(WideString("")));
    EXPECT_EQ(Utf8(fragment.GetText()), "<<INVALID HTML>>");
}

TEST(TBHTMLTextFragmentTest, CleanupForTheCommandPlacesBreaks)
{
    TBHTMLTextFragment fragment(0);
    ASSERT_TRUE(fragment.ParseForCleanup(WideString("<p>a</p>")));
    EXPECT_EQ(Utf8(fragment.GetText()), "<body><p>\ra</p></body>");
}

}  // namespace
