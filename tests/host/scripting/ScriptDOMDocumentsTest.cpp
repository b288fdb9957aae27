// Building and keeping a document through the host's scripting object model, as a JavaScript
// run does it: documents made with their page size and count, pages and spreads added,
// frames of every kind with their bounds, contents, labels and a picture, a snippet placed
// on a page; saved, exported as PDF, closed and opened again; and the errors that name the
// object and the reason, leaving the document and the files as they were.

#include "ScriptingTestFixture.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "scripting/ScriptOutput.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "user/UserEvent.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Drives whole document workflows from JavaScript and checks them from both sides: RunJS returns
// the printed lines with any error as the last one, while the dump, the undo count, the files on
// disk and the recorded alerts show what really happened. Each RunJS call is a run of its own, so
// script variables end with it, but documents stay open between calls and are found again through
// app.documents. Answers to the host's questions are queued on the headless user before the run
// that raises them.
class ScriptDOMDocumentsTest : public ScriptingTest {
protected:
    void SetUp() override
    {
        // The fixture's own setup must come first, as the files below go into its sandbox; if it
        // fails fatally, nothing more is written.
        ASSERT_NO_FATAL_FAILURE(ScriptingTest::SetUp());
        WritePNG(fSandbox / "blue.png", 4, 2);
        std::ofstream(fSandbox / "notes.txt") << "not a picture\n";
    }

    // Writes a plain blue picture, three bytes a pixel. The image structure starts zeroed because
    // libpng expects its unused fields to be empty, and a row stride of 0 tells it that the rows
    // are packed without gaps.
    static void WritePNG(const std::filesystem::path& file, uint32 width, uint32 height)
    {
        std::vector<uint8> pixels;
        for (uint32 i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {0, 0, 255});
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_RGB;
        ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));
    }

    // What the script printed, one line each; "error: " and the message when it failed.
    std::vector<std::string> RunJS(const std::string& source)
    {
        // Drops the lines of earlier runs, so the result holds only what this source printed.
        ScriptOutput::Clear();
        RunScriptParams params;
        // The fixed name s.js is the one that the expected error messages start with.
        const ErrorCode result = Run(WriteScript("s.js", source), params);
        std::vector<std::string> lines;
        for (const PMString& line : ScriptOutput::GetLines()) lines.push_back(line.GetUTF8String());
        // Lines printed before the failure are kept and the error follows them, so a script that
        // prints "true" and then fails gives two entries.
        if (result != kSuccess) lines.push_back("error: " + params.GetErrorMessage().GetUTF8String());
        // Callers judge a failure by the returned lines, so the global error is cleared here and
        // cannot reach the next run or the host calls between runs.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return lines;
    }

    std::string Path(const char* name) const { return (fSandbox / name).string(); }

    // Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a
    // comparison with expected contents fails instead of throwing.
    static std::string FileText(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Gives only the texts, in the order in which the questions were recorded; several tests also
    // use the count to show that no further question came.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }
};

TEST_F(ScriptDOMDocumentsTest, ADocumentIsBuiltSavedExportedAndOpenedAgain)
{
    // Placing the picture turns the rectangle into a graphic frame, so the counts go from 2 and 0
    // to 1 and 1, and the variable frame still reaches the same item. After close, the page held
    // in first refers to a document that is gone, and using it throws instead of answering.
    const auto printed = RunJS(R"(
        var doc = app.documents.add({pageWidth: 300, pageHeight: 200, pagesPerDocument: 2});
        var first = doc.pages[0], second = doc.pages.item(1);
        first.textFrames.add({geometricBounds: [20, 10, 60, 290], contents: 'Oak Lamp 49.90', label: 'name'});
        second.rectangles.add({geometricBounds: [100, 10, 150, 60], name: 'box'});
        var frame = second.rectangles.add({geometricBounds: [10, 10, 90, 110]});
        print(doc.rectangles.length, doc.graphicFrames.length);
        frame.place('blue.png');
        print(doc.rectangles.length, doc.graphicFrames.length, frame.contentType);
        print(doc.save('Card.tzdoc').name, doc.saved, doc.modified);
        doc.exportFile(ExportFormat.PDF_TYPE, 'Card.pdf');
        doc.close();
        print(app.documents.length);
        var again = app.open('Card.tzdoc');
        var text = again.textFrames[0];
        print(again.pages.length, again.pageWidth, again.pageHeight, again.fullName);
        print(text.contents, text.label, text.geometricBounds.join(' '), text.parentPage.name);
        print(again.pages[1].rectangles[0].name, again.pages[1].graphicFrames.length);
        try { first.textFrames.length; } catch (e) { print(e.message); }
    )");
    EXPECT_EQ(printed, (std::vector<std::string>{"2 0", "1 1 ContentType.GRAPHIC_TYPE", "Card.tzdoc true false", "0",
                                                 "2 300 200 " + Path("Card.tzdoc"),
                                                 "Oak Lamp 49.90 name 20 10 60 290 1", "box 1",
                                                 "the object no longer exists"}));
    // Only the signature at the start of the file is checked, not what the PDF shows.
    EXPECT_EQ(FileText(fSandbox / "Card.pdf").rfind("%PDF-", 0), 0u);

    // The document as it was kept: two pages of its size, the frames on them where the
    // script put them (in spread space), the picture in its frame.
    const UIDRef reopened = DocumentManager::Get().GetFrontDocument();
    const std::string dump = DocumentDumper::Dump(reopened);
    // Scripts give bounds as top, left, bottom, right, while the dump has left, top, right,
    // bottom: [20, 10, 60, 290] is found as 10 20 290 60. The dump also shows the final paragraph
    // mark, <000D>, which contents leaves out, and the 4 by 2 pixels of blue.png.
    for (const char* line : {"\"1\" bounds 0 0 300 200", "\"2\" bounds 0 0 300 200", "bounds 10 20 290 60 text",
                             "bounds 10 100 60 150", "image uid", "pixels 4 2 at 72", "text \"Oak Lamp 49.90<000D>\""})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
}

TEST_F(ScriptDOMDocumentsTest, PagesSpreadsAndASnippetPlacedOnAPage)
{
    // A snippet of one named text frame, exported from a document of its own.
    DocumentBuilder source;
    // The frame is 100 wide and 50 high and starts at 36, 36; the placed copies below keep the
    // size but not this position.
    ASSERT_NE(source.TextFrame(0, PMRect(36, 36, 136, 86), "Snippet text").Build(), UIDRef::gNull);
    {
        // The inner block lets go of the stream before the script reads the snippet file.
        InterfacePtr<IPMStream> out(StreamUtil::CreateFileStreamWrite(fSandbox / "card.tzsnip"));
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(out.get(), UIDList(source.GetFrame(0))), kSuccess);
    }
    // The new spread brings a page of its own, so one page at the start, one added and one with
    // the spread make 3 pages on 3 spreads. The point given to place is x, y: with [50, 60] the
    // copy has left 50 and top 60, and its size of 100 by 50 gives bottom 110 and right 150.
    // Without a point it goes to the page's top left corner, giving 0 0 50 100.
    const auto printed = RunJS(R"(
        var doc = app.documents.add({pagesPerDocument: 1});
        var page = doc.pages.add();
        var spread = doc.spreads.add();
        print(doc.pages.count(), doc.spreads.count(), page.name, page.documentOffset, spread.pages.length);
        print(page.bounds.join(' '));
        var items = page.place('card.tzsnip', [50, 60]);
        print(items.length, items[0].contents, items[0].geometricBounds.join(' '));
        print(page.textFrames.length, doc.pages[0].textFrames.length, doc.textFrames.length);
        var onFirst = doc.pages[0].place('card.tzsnip');
        print(onFirst[0].geometricBounds.join(' '));
    )");
    EXPECT_EQ(printed, (std::vector<std::string>{"3 3 2 1 1", "0 0 792 612", "1 Snippet text 60 50 110 150", "1 0 1",
                                                 "0 0 50 100"}));
}

// A text frame's characters stand for one character each of its story, its final paragraph
// mark left out; they follow the story as it changes and take no new items.
TEST_F(ScriptDOMDocumentsTest, ATextFramesCharactersFollowItsStory)
{
    // Characters count from 0, the space included, so in "Oak Lamp" index 4 is the L. With its
    // contents set to nothing the frame counts 0 characters, although its story still ends in a
    // paragraph mark. A graphic frame has no such member at all, so typeof gives "undefined"
    // without an error.
    const auto printed = RunJS(R"(
        var doc = app.documents.add();
        var frame = doc.pages[0].textFrames.add({geometricBounds: [36, 36, 80, 300], contents: 'Oak'});
        var chars = frame.characters;
        print(chars.length, chars[0].contents, chars[2].contents, chars[2].index, chars.lastItem().contents);
        frame.contents = 'Oak Lamp';
        print(frame.characters.length, frame.characters[4].contents);
        frame.contents = '';
        print(frame.characters.length);
        try { frame.characters.add(); } catch (e) { print(e.message); }
        var picture = doc.pages[0].graphicFrames.add({geometricBounds: [100, 36, 150, 86]});
        print(typeof picture.characters);
    )");
    EXPECT_EQ(printed, (std::vector<std::string>{"3 O k 2 k", "8 L", "0",
                                                 "characters.add: the collection takes no new items", "undefined"}));
}

// A text frame's text goes on in the frame threaded after it: an empty frame of a story of
// its own, on another page; the last frame of a thread has none after it. One that holds text,
// or is no text frame, is refused by name and nothing changes.
TEST_F(ScriptDOMDocumentsTest, AnEmptyTextFrameThreadedAfterAnotherTakesItsTextOn)
{
    // After threading, both frames answer the same contents, because contents is the text of the
    // whole story and not the part shown in one frame. The two refusals are tried on second, the
    // end of the thread: full holds text of its own and picture is no text frame.
    const auto printed = RunJS(R"(
        var doc = app.documents.add({pageWidth: 200, pageHeight: 200, pagesPerDocument: 2});
        var words = []; for (var i = 0; i < 40; i++) words.push('word' + i);
        var first = doc.pages[0].textFrames.add({geometricBounds: [10, 10, 40, 190], contents: words.join(' ')});
        var second = doc.pages[1].textFrames.add({geometricBounds: [10, 10, 190, 190], label: 'next'});
        var full = doc.pages[1].textFrames.add({geometricBounds: [150, 10, 190, 190], contents: 'kept'});
        print(first.nextTextFrame === undefined || first.nextTextFrame === null);
        first.nextTextFrame = second;
        print(first.nextTextFrame.label, second.contents === first.contents, second.nextTextFrame == null);
        try { second.nextTextFrame = full; } catch (e) { print(e.message); }
        var picture = doc.pages[1].graphicFrames.add({geometricBounds: [100, 36, 150, 86]});
        try { second.nextTextFrame = picture; } catch (e) { print(e.message); }
        print(full.contents, doc.textFrames.length);
    )");
    // The entries are read by index below, so a wrong count must stop the test here and show what
    // was printed.
    ASSERT_EQ(printed.size(), 5u) << ::testing::PrintToString(printed);
    EXPECT_EQ(printed[0], "true");
    EXPECT_EQ(printed[1], "next true true");
    // Only the reason is looked for, since the text around it may name the object by an id that is
    // not fixed here.
    EXPECT_NE(printed[2].find("the next text frame must be an empty frame of a story of its own"), std::string::npos)
        << printed[2];
    EXPECT_NE(printed[3].find("only text frames are threaded"), std::string::npos) << printed[3];
    EXPECT_EQ(printed[4], "kept 3");
}

TEST_F(ScriptDOMDocumentsTest, ANewFrameIsOneUndoStepAndAFailingOneLeavesNothing)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Name(PMString("Card")).Build();
    ASSERT_NE(document, UIDRef::gNull);
    EXPECT_EQ(RunJS("app.documents[0].pages[0].textFrames.add({geometricBounds: [1, 2, 30, 40], contents: 'a', "
                    "label: 'x'}); print(app.documents[0].textFrames.length);"),
              (std::vector<std::string>{"1"}));
    // Creating the frame and setting its bounds, contents and label must come to a single step;
    // otherwise the one Undo below would leave a frame behind.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(document.GetDataBase()), 1);
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(RunJS("print(app.documents[0].textFrames.length);"), (std::vector<std::string>{"0"}));

    // Taken after the undo, so it is the state that the failing script has to leave behind.
    const std::string before = DocumentDumper::Dump(document);
    // Bounds and contents are valid and the read-only id comes last, so the whole creation has to
    // be given up because of one property.
    const auto failed = RunJS("app.documents[0].pages[0].textFrames.add({geometricBounds: [1, 2, 30, 40], "
                              "contents: 'a', id: 5});");
    EXPECT_EQ(failed, (std::vector<std::string>{
                          "error: s.js, line 1: Error: textFrames.add: a new TextFrame on Page 1 of \"Card\": id: the "
                          "property is read only"}));
    EXPECT_EQ(DocumentDumper::Dump(document), before) << "nothing is left of the frame";
}

TEST_F(ScriptDOMDocumentsTest, ErrorsNameTheObjectAndTheReasonAndChangeNothing)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Name(PMString("Card")).TextFrame(0, PMRect(10, 10, 100, 50), "a").Build();
    ASSERT_NE(document, UIDRef::gNull);
    // Adds an empty rectangle next to the text frame, so that doc.rectangles[0] exists for the
    // rows that place a file. The parent is taken from the first page, since page items do not
    // hang on the page UID directly.
    const UIDRef rectangle = FrameUtils::CreateSpline(
        PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), InterfacePtr<IPageList>(document, IID_IPAGELIST)->GetNthPageUID(0))),
        PMRect(10, 100, 60, 150));
    ASSERT_NE(rectangle, UIDRef::gNull);
    // Messages name a frame by its UID, which is known only once the document is built, so the
    // expected texts are put together at run time.
    const std::string frame = std::to_string(builder.GetFrame(0).GetUID().Get());
    const std::string box = std::to_string(rectangle.GetUID().Get());
    // Shared by the rows in which making the frame itself fails. An unknown property such as
    // colour is refused earlier, and its message does not start with this text.
    const std::string newFrame = "textFrames.add: a new TextFrame on Page 1 of \"Card\": ";
    const struct {
        std::string fScript;
        std::string fMessage;
    } cases[] = {
        {"page.textFrames.add({contents: 'x'})",
         newFrame + "it needs its geometricBounds: four numbers, top, left, bottom, right"},
        {"page.textFrames.add({geometricBounds: [1, 2, 3]})",
         newFrame + "geometricBounds are four numbers (top, left, bottom, right), not 3"},
        {"page.textFrames.add({geometricBounds: [50, 10, 10, 100]})",
         newFrame + "geometricBounds (top, left, bottom, right) need the bottom below the top and the right beyond "
                    "the left"},
        {"page.textFrames.add({geometricBounds: [1, 2, 30, 40], colour: 'red'})",
         "textFrames.add: withProperties: TextFrame has no property colour"},
        {"doc.textFrames[0].geometricBounds = [1, 2]",
         "geometricBounds: TextFrame " + frame + ": geometricBounds are four numbers (top, left, bottom, right), not 2"},
        {"doc.textFrames[0].geometricBounds = 'wide'", "geometricBounds: a list (an array) is expected"},
        {"doc.textFrames[0].id = 3", "TextFrame.id is read only"},
        {"doc.textFrames[0].pointsize = 30", "TextFrame has no property pointsize"},
        {"app.activeDocumnet = doc", "Application has no property activeDocumnet"},
        {"doc.rectangles[0].place('missing.png')",
         "place: Rectangle " + box + ": the picture file " + Path("missing.png") + " does not exist"},
        {"doc.rectangles[0].place('notes.txt')",
         "place: Rectangle " + box + ": " + Path("notes.txt") + " cannot be placed: it is no picture the host can place"},
        {"doc.save()", "save: Document \"Card\": the document has no file yet: save it to a file (save(to))"},
        {"doc.save('no/such/Card.tzdoc')",
         "save: Document \"Card\": the folder " + Path("no/such") + " does not exist"},
        {"doc.save(fullName())", "save: Document \"Card\": " + fSandbox.string() + " is a folder"},
        {"doc.exportFile(ExportFormat.PDF_TYPE, 'no/Card.pdf')",
         "exportFile: Document \"Card\": the folder " + Path("no") + " does not exist"},
        {"doc.exportFile('Card.pdf')", "exportFile: format: one of ExportFormat.PDF_TYPE is expected"},
        {"doc.close('maybe')", "close: saving: one of SaveOptions.NO SaveOptions.YES SaveOptions.ASK is expected"},
        {"page.place('notes.txt')",
         "place: Page 1 of \"Card\": " + Path("notes.txt") + " is no snippet file (a picture is placed into a frame)"},
        {"app.documents.add({pageWidth: 0})", "documents.add: a new Document: pageWidth is a number above 0"},
        {"app.documents.add({name: 'Other'})",
         "documents.add: a new Document: a new document takes pageWidth, pageHeight and pagesPerDocument only"},
        {"app.open('notes.txt')", "open: " + Path("notes.txt") + " cannot be opened as a document"},
    };
    // The rows share one document, so a single comparison at the end shows whether any of them
    // changed it.
    const std::string before = DocumentDumper::Dump(document);
    for (const auto& row : cases) {
        const auto lines =
            RunJS("var doc = app.documents[0], page = doc.pages[0]; function fullName() { return '" +
                  fSandbox.string() + "'; }\n" + row.fScript + ";");
        // Exactly one line is expected, the error itself; an empty result would mean that the
        // statement had been accepted.
        ASSERT_EQ(lines.size(), 1u) << row.fScript;
        EXPECT_EQ(lines[0], "error: s.js, line 2: Error: " + row.fMessage)
            << row.fScript;
    }
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    // The refused documents.add and open calls must not leave a half-made document open.
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "Card.pdf"));
}

TEST_F(ScriptDOMDocumentsTest, AFileIsReplacedOnlyWhenTheUserSaysSo)
{
    std::ofstream(fSandbox / "Old.tzdoc") << "precious";
    std::ofstream(fSandbox / "Old.pdf") << "old export";
    // The document stays open between runs but the variable doc does not, so each script takes up
    // the open document and adds one only when there is none.
    const std::string make = "var doc = app.documents.length ? app.documents[0] : app.documents.add(); ";

    // Each question uses up one queued answer, and the script raises two. Answer 2 declines the
    // replacement.
    HeadlessUser::Get().QueueAlertAnswer(2);
    HeadlessUser::Get().QueueAlertAnswer(2);
    // Each call has its own try, so the refused save does not keep the export from being tried.
    EXPECT_EQ(RunJS(make + "try { doc.save('Old.tzdoc'); } catch (e) { print(e.message); }"
                           "try { doc.exportFile(ExportFormat.PDF_TYPE, 'Old.pdf'); } catch (e) { print(e.message); }"),
              (std::vector<std::string>{
                  "save: Document \"Untitled-1\": the file " + Path("Old.tzdoc") +
                      " was kept: replacing it was cancelled",
                  "exportFile: Document \"Untitled-1\": the file " + Path("Old.pdf") +
                      " was kept: replacing it was cancelled"}));
    EXPECT_EQ(FileText(fSandbox / "Old.tzdoc"), "precious");
    EXPECT_EQ(FileText(fSandbox / "Old.pdf"), "old export");
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"The file " + Path("Old.tzdoc") + " exists. Replace it?",
                                                  "The file " + Path("Old.pdf") + " exists. Replace it?"}));

    // Confirmed (the default answer), the files are replaced; the document's own file is
    // saved again without a question.
    HeadlessUser::Get().ClearRecord();
    // Of the four writes only the first two meet a file that is not the document's own. After the
    // first save Old.tzdoc belongs to the document, so the later saves ask nothing and the alert
    // count stays at 2.
    EXPECT_EQ(RunJS(make + "doc.save('Old.tzdoc'); doc.exportFile(ExportFormat.PDF_TYPE, 'Old.pdf');"
                           "doc.pages[0].rectangles.add({geometricBounds: [1, 1, 9, 9]}); doc.save('Old.tzdoc');"
                           "doc.save(); print(doc.name, doc.modified);"),
              (std::vector<std::string>{"Old.tzdoc false"}));
    EXPECT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(FileText(fSandbox / "Old.pdf").rfind("%PDF-", 0), 0u);
    // Closing the document makes the open below read the file, so the one rectangle it counts
    // shows that the last saves reached the disk.
    EXPECT_EQ(DocumentManager::Get().CloseDocument(DocumentManager::Get().GetFrontDocument()), kSuccess);
    EXPECT_EQ(RunJS("print(app.open('Old.tzdoc').rectangles.length);"), (std::vector<std::string>{"1"}));
}

TEST_F(ScriptDOMDocumentsTest, ClosingAChangedDocumentAsksWhetherToSaveIt)
{
    // Leaves an unchanged document with a file of its own open, which the following runs work on.
    EXPECT_EQ(RunJS("app.documents.add().save('Kept.tzdoc');"), (std::vector<std::string>{}));
    // Adds one rectangle and prints whether the document now counts as changed, which is the
    // "true" at the head of the results below.
    const std::string change = "var doc = app.documents[0]; doc.pages[0].rectangles.add({geometricBounds: [1, 1, 9, "
                               "9]}); print(doc.modified); ";

    // Answer 3 cancels the closing. The script then fails at close, and the document stays open
    // with its unsaved rectangle.
    HeadlessUser::Get().QueueAlertAnswer(3);
    EXPECT_EQ(RunJS(change + "doc.close();"),
              (std::vector<std::string>{"true", "error: s.js, line 1: Error: close: Document \"Kept.tzdoc\": closing "
                                                "was cancelled"}));
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 1);

    // The document is still changed from the cancelled run, so closing asks again. Answer 2 closes
    // without saving, and the file opened next has 0 rectangles.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(RunJS("app.documents[0].close(SaveOptions.ASK); print(app.documents.length);"),
              (std::vector<std::string>{"0"}));
    EXPECT_EQ(RunJS("print(app.open('Kept.tzdoc').rectangles.length);"), (std::vector<std::string>{"0"}))
        << "not saved";

    // The document opened by the run before is changed here and saved by SaveOptions.YES, so the
    // file now holds 1 rectangle.
    EXPECT_EQ(RunJS(change + "doc.close(SaveOptions.YES); print(app.open('Kept.tzdoc').rectangles.length);"),
              (std::vector<std::string>{"true", "1"}));
    // The second rectangle exists only in the open document; SaveOptions.NO drops it and the file
    // still has 1.
    EXPECT_EQ(RunJS(change + "doc.close(SaveOptions.NO); print(app.open('Kept.tzdoc').rectangles.length);"),
              (std::vector<std::string>{"true", "1"}));
    // Four closings but two questions: close() on a changed document and SaveOptions.ASK ask,
    // while YES and NO settle the matter without the user.
    EXPECT_EQ(Alerts(), (std::vector<std::string>{
                            "Save the changes to the document \"Kept.tzdoc\" before closing it?",
                            "Save the changes to the document \"Kept.tzdoc\" before closing it?"}));
}

}  // namespace
