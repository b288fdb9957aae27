#pragma once
// The fixture of placed fields whose Name lists three pictures (10, 20 and 30 pixels wide)
// in a folder of the sandbox, placed as inlines; the story's inlines are read from its dump.

#include "PlacedFieldFixture.h"

#include "../../host/base/ImageFiles.h"
#include "ITBTagUtils.h"
#include "TBPictureOptions.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

class InlineImageFieldFixture : public PlacedFieldFixture {
protected:
    explicit InlineImageFieldFixture(const char* folder) : PlacedFieldFixture(folder) {}

    void HostStarted() override
    {
        PlacedFieldFixture::HostStarted();
        fImages = fSandbox / "Images";
        std::filesystem::create_directories(fImages);
        for (const auto& [name, width] : {std::pair{"a.png", 10}, std::pair{"b.png", 20}, std::pair{"c.png", 30}})
            ImageFiles::Write(fImages / name, ImageFiles::PNG(width, 10));
        TBPictureOptions options;
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(fImages.string()));
        options.SetInsertAsInline(kTrue);
        Definition("Name")->SetPictureOptions(options);
        Content("a.png\rb.png\rc.png");
    }
    void Content(const char* text)
    {
        ITBField* name = Record(0)->GetFieldByName(PMString("Name"));
        name->SetContent_Raw(PMString(text));
        name->SetFormattedContentAsOK(PMString(text));
    }
    void Options(const std::function<void(TBPictureOptions&)>& change)
    {
        TBPictureOptions options = Definition("Name")->GetPictureOptions();
        change(options);
        Definition("Name")->SetPictureOptions(options);
    }
    // The inlines of the story in text order: the anchor's index, its offset when it has
    // one, and the pixel width of the image in its frame ("empty" for none).
    std::string Inlines() const
    {
        std::vector<std::string> anchors;
        std::vector<std::string> images;
        const auto word = [](const std::string& line, size_t at) { return line.substr(at, line.find(' ', at) - at); };
        std::istringstream lines(Dump());
        for (std::string line; std::getline(lines, line);) {
            if (const size_t index = line.find(" index "); line.find("inline ") != std::string::npos) {
                const size_t offset = line.find(" offset ");
                std::string anchor = word(line, index + 7);
                if (offset != std::string::npos) anchor.append("@").append(line, offset + 8);
                anchors.push_back(anchor);
                images.emplace_back("empty");
            } else if (const size_t pixels = line.find(" pixels "); pixels != std::string::npos && !images.empty()) {
                images.back() = word(line, pixels + 8);
            }
        }
        std::string out;
        for (size_t i = 0; i < anchors.size(); ++i)
            out.append(i ? " " : "").append(anchors[i]).append(":").append(images[i]);
        return out;
    }

    int32 InsertField(int32 record, const char* field, const RangeData& range)
    {
        return Utils<ITBTagUtils>()->InsertField(fStory.get(), range, fProject.get(), Record(record),
                                                 Record(record)->GetFieldByName(PMString(field)), nullptr);
    }

    std::filesystem::path fImages;
};
