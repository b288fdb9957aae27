#pragma once
// Image folders for the picture imports: records whose field "Image" holds a picture number
// or name, documents with tagged image frames on chosen pages, small PNG files below the
// sandbox's "Tree", and what each frame shows.

#include "../selection/SelectionSuiteFixture.h"

#include "DVKPictureImport.h"
#include "ITBCommands.h"
#include "TBFrameProcessorManager.h"
#include "TBGraphicUtils.h"

#include "layout/IPageList.h"
#include "layout/ISection.h"
#include "layout/PageCommandUtils.h"

class PictureFolderFixture : public TBSelectionSuiteTest {
protected:
    // The record's field "Image" holding `content`, its extensions `extensions`, and (unless
    // empty) its field "usenumber " (found as "UseNumber") holding `useNumber`.
    void PictureField(const char* content, const char* extensions, const char* useNumber = "2",
                      const char* key = "TB-100")
    {
        TBField* image = AddImageField(key, "seed.png");
        TBPictureOptions options = image->GetFieldDefinition()->GetPictureOptions();
        options.SetImageExtensions(PMString(extensions));
        image->GetFieldDefinition()->SetPictureOptions(options);
        if (*useNumber) {
            auto* use = new TBField(PMString("usenumber "), PMString(useNumber));
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString("usenumber "));
            InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST)->Append(definition);
            use->SetFieldDefinition(definition);
            Record(key)->AddField(use);
        }
        image->SetContent(PMString(content), ITBField::kContentSourceDefault, Record(key));
        Record(key)->CreateRegularFieldsFormattedContent();
    }

    // A small PNG file at `relative` below the sandbox's "Tree".
    void Picture(const std::string& relative) const
    {
        const std::filesystem::path target = fSandbox / "Tree" / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                     0,    0,   40,  0,   0,    0,    30,   8,    2, 0, 0, 0,  0,   0,   0,   0};
        out.write(reinterpret_cast<const char*>(png), sizeof png);
    }

    PMString Tree() const { return FileUtils::SysFileToPMString(IDFile(fSandbox / "Tree")); }

    // A document of `pageCount` pages with a text frame on the first; an image frame tagged
    // with the record's Image on each page index given (-1: on the pasteboard).
    std::vector<UIDRef> Frames(int32 pageCount, const std::vector<int32>& pageIndexes, const char* key = "TB-100")
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(pageCount).TextFrame(0, PMRect(36, 36, 300, 100), "Text").Build();
        fStory = builder.GetStory(0);
        std::vector<UIDRef> frames;
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        for (const int32 index : pageIndexes) {
            const UIDRef layer =
                PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
            const PMRect bounds = index < 0 ? PMRect(-500, 200, -300, 400) : PMRect(36, 200, 236, 400);
            const UIDRef frame = FrameUtils::CreateSpline(
                index < 0
                    ? layer
                    : PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(index))),
                bounds);
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> tag(
                commands->QueryTBSetPageItemDataCmd(frame, PMString("Products"), PMString(key), PMString("Image"), 0));
            EXPECT_EQ(commands->ProcessCommand(tag), kSuccess);
            frames.push_back(frame);
        }
        return frames;
    }

    // The pages from index `from` on numbered from `number`.
    void NumberPagesFrom(int32 from, int32 number) const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        SectionNumbering numbering;
        numbering.fStartNumber = number;
        UIDList page(fDocument.GetDataBase());
        page.Append(pages->GetNthPageUID(from));
        InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(page, numbering));
        ASSERT_EQ(CmdUtils::ProcessCommand(section), kSuccess);
    }

    // The importer over the document's frames and stories.
    void Import(int32 first, int32 last)
    {
        DVKPictureImport importer;
        importer.ScanTopLevelFolder(Tree());
        importer.SetPageRange(first, last);
        TBFrameProcessorManager(fDocument).ProcessFrames(&importer);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &importer);
    }

    // The name of the file the frame shows, "none" without an image.
    static std::string Placed(const UIDRef& frame)
    {
        PMString path;
        if (!TBGraphicUtils::GetGraphicPath(frame, path)) return "none";
        const std::string text = path.GetUTF8String();
        return text.substr(text.find_last_of(":/") + 1);
    }

    static std::string PlacedAll(const std::vector<UIDRef>& frames)
    {
        std::string placed;
        for (const UIDRef& frame : frames) placed += (placed.empty() ? "" : " ") + Placed(frame);
        return placed;
    }
};
