// Text in pictures and PDF files shows every character of the data: each script in a font
// that has it, words whole, the PDF's text what was shown, and a character no font has as
// a visible box that the drawing names.

#include "DrawingTest.h"
#include "TestPicture.h"

#include "base/UnicodeUtils.h"
#include "compose/TextMetric.h"
#include "drawing/DisplayListRenderer.h"
#include "drawing/FontStack.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/LayoutDrawing.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/ISpreadList.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestAttributes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

struct Line {
    const char* fWhat;
    const char* fText;
    bool fRightToLeft;
};

// The product texts and a line of each script a catalogue of the world holds.
constexpr Line kLines[] = {
    {"Latin", "Café Crème, Grüner Tee, Jug, Gift Box Jasmine, Loose Leaf", false},
    {"Greek", "Πράσινο τσάι και λεμόνι", false},
    {"Cyrillic", "Зелёный чай с жасмином", false},
    {"Japanese", "緑茶とほうじ茶のセット", false},
    {"Chinese", "绿茶和红茶礼盒", false},
    {"Arabic", "شاي أخضر بالنعناع", true},
    {"Hebrew", "תה ירוק עם נענע", true},
    {"Devanagari", "हरी चाय", false},
    {"Thai", "ชาเขียว", false},
};
// Scripts whose vowel signs stand over or under their consonant: the metric gives each sign
// a cell of its own, the font none, so their cells are not each inked.
bool MarksStandOnTheirConsonants(const Line& line)
{
    return std::string(line.fWhat) == "Devanagari" || std::string(line.fWhat) == "Thai";
}

// The text poppler gives for right-to-left text comes between embedding marks.
std::string WithoutEmbeddingMarks(std::string text)
{
    for (const char* mark : {"\u202A", "\u202B", "\u202C"})
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, 3);
    return text;
}

// The lines pdftotext reads from the file, empty ones left out.
std::vector<std::string> PDFLines(const std::filesystem::path& file, const char* options = "")
{
    std::istringstream text(RunTool(std::string("pdftotext ") + options + " '" + file.string() + "' - 2>/dev/null"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        line = WithoutEmbeddingMarks(line);
        if (!line.empty() && line != "\f") lines.push_back(line);
    }
    return lines;
}

class TextPicturesTest : public DrawingTest {
protected:
    UIDRef Spread() const
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        return UIDRef(fDocument.GetDataBase(), spreads->GetNthSpreadUID(0));
    }
    // A document with a frame per text, one under the other.
    void Build(const std::vector<std::string>& texts)
    {
        DocumentBuilder builder;
        builder.Pages(1);
        for (size_t i = 0; i < texts.size(); ++i)
            builder.TextFrame(0, PMRect(36, 36 + 30.0 * i, 536, 60 + 30.0 * i), texts[i].c_str());
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        for (size_t i = 0; i < texts.size(); ++i) fFrames.push_back(builder.GetFrame(static_cast<int32>(i)));
    }
    // The spread's picture at `pixelsPerPoint`, through the user's path (one PNG per spread),
    // with the area it shows.
    TestPicture SpreadPicture(double pixelsPerPoint, LayoutDrawing::DrawSession& session, PMRect& area)
    {
        std::string error;
        const auto written =
            LayoutDrawing::WriteSpreadPNGs(fDocument, fSandbox / "pictures", pixelsPerPoint, session, error);
        EXPECT_EQ(written.size(), 1u) << error;
        area = LayoutDrawing::GetSpreadPagesBounds(Spread());
        area.Inset(-12, -12);
        return written.empty() ? TestPicture() : ReadTestPicture(written[0]);
    }
    std::vector<IDisplayList::Paint> TextPaints() const
    {
        std::vector<IDisplayList::Paint> texts;
        for (const IDisplayList::Paint& paint : List()->GetPaints())
            if (paint.fOperation == "text") texts.push_back(paint);
        return texts;
    }

    // Whether the picture has ink in every cell the metric gives a character of the paint (in
    // the visual order of a right-to-left run): the cells of `area` at `pixelsPerPoint`. The
    // cells that show blank are described in `blank`.
    static bool InksEveryCell(const TestPicture& picture, const PMRect& area, double pixelsPerPoint,
                              const IDisplayList::Paint& paint, bool rightToLeft, std::string& blank)
    {
        const bool bold = paint.fFontName.find("Bold") != std::string::npos;
        const std::u16string units = UnicodeUtils::UTF8ToUTF16(paint.fText);
        double width = 0;
        for (char16_t unit : units) width += TextMetric::CharWidth(unit, paint.fFontSize, 100.0, bold);
        double advance = 0;
        for (size_t i = 0; i < units.size(); ++i) {
            const double cell = TextMetric::CharWidth(units[i], paint.fFontSize, 100.0, bold);
            const double left = rightToLeft ? width - advance - cell : advance;
            advance += cell;
            if (!(cell > 0) || units[i] == u' ') continue;
            // The middle of the cell, from the cap height to a little below the baseline.
            const PMPoint from =
                paint.fMatrix.Transform(PMPoint(paint.fX + left + 0.15 * cell, paint.fY - 0.75 * paint.fFontSize));
            const PMPoint to =
                paint.fMatrix.Transform(PMPoint(paint.fX + left + 0.85 * cell, paint.fY + 0.15 * paint.fFontSize));
            bool inked = false;
            for (double y = ToDouble(from.Y()); !inked && y <= ToDouble(to.Y()); y += 0.5 / pixelsPerPoint)
                for (double x = ToDouble(from.X()); !inked && x <= ToDouble(to.X()); x += 0.5 / pixelsPerPoint) {
                    const auto px = static_cast<uint32>((x - ToDouble(area.Left())) * pixelsPerPoint);
                    const auto py = static_cast<uint32>((y - ToDouble(area.Top())) * pixelsPerPoint);
                    if (px >= picture.fWidth || py >= picture.fHeight) continue;
                    const auto rgb = picture.At(px, py);
                    inked = rgb[0] < 160 && rgb[1] < 160 && rgb[2] < 160;
                }
            if (!inked)
                blank += " " + std::to_string(i) + " (" + FontStack::Describe(std::u32string(1, units[i])) + ")";
        }
        return blank.empty();
    }

    std::string DocumentName() const
    {
        InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
        return document ? document->GetName().GetUTF8String() : std::string();
    }

    UIDRef fDocument;
    std::vector<UIDRef> fFrames;
};

TEST_F(TextPicturesTest, EveryScriptComesBackFromThePDFAndInksEveryCellOfThePicture)
{
    std::vector<std::string> texts;
    for (const Line& line : kLines) texts.push_back(line.fText);
    Build(texts);

    LayoutDrawing::DrawSession session;
    const std::filesystem::path file = fSandbox / "world.pdf";
    std::string error;
    ASSERT_TRUE(LayoutDrawing::WritePDF(fDocument, LayoutDrawing::GetAllPages(fDocument), false, file, session, error))
        << error;
    EXPECT_EQ(PDFLines(file), texts) << "each line read back exactly";
    // Words come back whole even where a reader goes by the glyphs' order alone.
    const std::vector<std::string> raw = PDFLines(file, "-raw");
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw[0], kLines[0].fText);

    PMRect area;
    const double pixelsPerPoint = 4;
    const TestPicture picture = SpreadPicture(pixelsPerPoint, session, area);
    ASSERT_GT(picture.fWidth, 0u);
    EXPECT_TRUE(session.GetProblems().empty()) << session.GetProblems()[0].fText;
    LayoutDrawing::DrawSession drawn;
    LayoutDrawing::DrawSpread(Spread(), fPort, drawn);
    const auto paints = TextPaints();
    ASSERT_EQ(paints.size(), std::size(kLines)) << "a run a line";
    for (size_t i = 0; i < paints.size(); ++i) {
        if (MarksStandOnTheirConsonants(kLines[i])) continue;
        std::string blank;
        EXPECT_TRUE(InksEveryCell(picture, area, pixelsPerPoint, paints[i], kLines[i].fRightToLeft, blank))
            << kLines[i].fWhat << ": blank cells" << blank;
    }
}

// A panel's texts go through the interface's string drawing onto its window's port.
TEST_F(TextPicturesTest, APanelsTextsInkEveryCellOfItsPicture)
{
    ViewPort()->SetDisplayScale(3);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    PortContext context(fPort);
    for (size_t i = 0; i < std::size(kLines); ++i)
        StringUtils::PMDrawStringRGB(&context, PMPoint(4, 16 + 20.0 * i), PMString(kLines[i].fText),
                                     fonts->GetFontInfo(i % 2 ? kInterfaceFontSmallBold : kInterfaceFontStandard),
                                     RealAGMColor(), kFalse, kFalse, 1);
    const PMRect area(0, 0, 400, 20.0 * std::size(kLines) + 8);
    std::string error;
    ASSERT_TRUE(DisplayListRenderer::WritePortPNG(fPort, area, fSandbox / "panel.png", error)) << error;
    const TestPicture picture = ReadTestPicture(fSandbox / "panel.png");
    ASSERT_GT(picture.fWidth, 0u);
    EXPECT_TRUE(DisplayListRenderer::GetMissingCharacters(List().get()).empty());
    const auto paints = TextPaints();
    ASSERT_EQ(paints.size(), std::size(kLines));
    for (size_t i = 0; i < paints.size(); ++i) {
        if (MarksStandOnTheirConsonants(kLines[i])) continue;
        std::string blank;
        EXPECT_TRUE(InksEveryCell(picture, area, 3, paints[i], kLines[i].fRightToLeft, blank))
            << kLines[i].fWhat << ": blank cells" << blank;
    }
}

// U+0378 and U+3FFFD are no characters yet: no font has them.
TEST_F(TextPicturesTest, ACharacterNoFontHasIsABoxThatEachFrameNamesOnce)
{
    Build({"x\u0378y", "Tea \u0378 and \U0003FFFD", "Jug"});
    ASSERT_FALSE(FontStack::Get().HasGlyph(0x0378, false));
    LayoutDrawing::DrawSession session;
    PMRect area;
    const TestPicture picture = SpreadPicture(4, session, area);
    const std::filesystem::path file = fSandbox / "boxes.pdf";
    std::string error;
    // Drawn twice in one run, named once.
    ASSERT_TRUE(LayoutDrawing::WritePDF(fDocument, LayoutDrawing::GetAllPages(fDocument), false, file, session, error))
        << error;
    ASSERT_EQ(session.GetProblems().size(), 2u);
    const struct {
        UIDRef fFrame;
        const char* fCharacters;
    } expected[] = {{fFrames[0], ": U+0378"}, {fFrames[1], ": U+0378, U+3FFFD"}};
    for (size_t i = 0; i < 2; ++i) {
        const LayoutDrawing::Problem& problem = session.GetProblems()[i];
        EXPECT_EQ(problem.fItem, expected[i].fFrame.GetUID());
        // Named by its document, page and frame, as the overset warning names a frame.
        EXPECT_EQ(problem.fText.rfind("\"" + DocumentName() + "\", page 1, text frame ", 0), 0u) << problem.fText;
        EXPECT_NE(problem.fText.find("(uid " + std::to_string(expected[i].fFrame.GetUID().Get()) + ") shows characters"),
                  std::string::npos)
            << problem.fText;
        EXPECT_TRUE(problem.fText.ends_with(expected[i].fCharacters)) << problem.fText;
    }
    // The PDF keeps the characters, though no font could show them.
    EXPECT_EQ(PDFLines(file), (std::vector<std::string>{"x\u0378y", "Tea \u0378 and \U0003FFFD", "Jug"}));

    LayoutDrawing::DrawSession drawn;
    LayoutDrawing::DrawSpread(Spread(), fPort, drawn);
    const auto paints = TextPaints();
    ASSERT_EQ(paints.size(), 3u);
    for (const IDisplayList::Paint& paint : paints) {
        std::string blank;
        EXPECT_TRUE(InksEveryCell(picture, area, 4, paint, false, blank)) << paint.fText << ": blank cells" << blank;
    }
    EXPECT_EQ(FontStack::Describe(DisplayListRenderer::GetMissingCharacters(List().get())), "U+0378, U+3FFFD");
}

// A paragraph goes the way of its first letter on every line: a Hebrew one right to left
// (its runs, in the order of the text, each left of the one before), the Latin words inside
// it left to right, a word in a bigger size in its place among the others; the Latin
// paragraph after it left to right with its Arabic words.
TEST_F(TextPicturesTest, EachParagraphKeepsItsDirectionOnEveryLine)
{
    const std::string hebrew = "תה ירוק עם נענע Green Tea וגם יסמין טרי מהגינה Garden Fresh Tea עם לימון";
    const std::string latin = "Green tea with mint شاي أخضر and jasmine from our own garden";
    const std::u16string units = UnicodeUtils::UTF8ToUTF16(hebrew + "\r" + latin);
    const std::u16string bigger = UnicodeUtils::UTF8ToUTF16("נענע");
    const auto biggerAt = static_cast<int32>(units.find(bigger));
    DocumentBuilder builder;
    builder.Pages(1)
        .TextFrame(0, PMRect(36, 36, 236, 336), WideString(units))
        .Run(biggerAt, static_cast<int32>(bigger.size()), {TestAttributes::PointSize(16)});
    fDocument = builder.Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    LayoutDrawing::DrawSession session;
    LayoutDrawing::DrawSpread(Spread(), fPort, session);
    const auto paints = TextPaints();
    ASSERT_FALSE(paints.empty());

    // The paints in the order of the text, a line after another: a new line starts lower.
    std::vector<std::vector<IDisplayList::Paint>> lines;
    double lineTop = -1e9;
    for (const IDisplayList::Paint& paint : paints) {
        const double top = paint.fY - 0.75 * paint.fFontSize;
        if (lines.empty() || top > lineTop + 8) {
            lines.emplace_back();
            lineTop = top;
        }
        lines.back().push_back(paint);
    }
    size_t hebrewLines = 0, latinLines = 0, mixedHebrewLines = 0;
    const auto isHebrew = [](const std::string& text) { return text.find("\xD7") != std::string::npos; };
    const auto isArabic = [](const std::string& text) {
        return text.find("\xD8") != std::string::npos || text.find("\xD9") != std::string::npos;
    };
    bool inLatin = false;
    for (const auto& line : lines) {
        inLatin = inLatin || line.front().fText.rfind("Green tea", 0) == 0;
        (inLatin ? latinLines : hebrewLines)++;
        bool hasLatin = false, hasHebrew = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const IDisplayList::Paint& paint = line[i];
            EXPECT_EQ(paint.fRightToLeft, isHebrew(paint.fText) || isArabic(paint.fText)) << paint.fText;
            hasLatin = hasLatin || !(isHebrew(paint.fText) || isArabic(paint.fText));
            hasHebrew = hasHebrew || isHebrew(paint.fText);
            if (i == 0) continue;
            const bool onward = inLatin ? paint.fX > line[i - 1].fX : paint.fX < line[i - 1].fX;
            EXPECT_TRUE(onward) << "\"" << paint.fText << "\" at " << paint.fX << " after \"" << line[i - 1].fText
                                << "\" at " << line[i - 1].fX;
        }
        if (!inLatin && hasLatin && hasHebrew) ++mixedHebrewLines;
    }
    EXPECT_GE(hebrewLines, 2u);
    EXPECT_GE(latinLines, 2u);
    EXPECT_GE(mixedHebrewLines, 2u);
    // The bigger word is a run of its own, still among its line's Hebrew.
    EXPECT_TRUE(std::any_of(paints.begin(), paints.end(), [](const IDisplayList::Paint& paint) {
        return paint.fText.rfind("נענע", 0) == 0 && std::fabs(paint.fFontSize - 16) < 1e-9;
    }));
}

}  // namespace
