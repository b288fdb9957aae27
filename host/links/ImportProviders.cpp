// The import providers of the stand-in: images (PNG, JPEG, GIF, BMP, EPS) become image items of
// their size, plain text files new stories.

#include "PNGPreview.h"

#include "links/IImportPreview.h"
#include "links/IImportProvider.h"

#include "base/IPMStream.h"
#include "base/ImageHeaderReader.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IImageClipping.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "text/TaggedTextReader.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Processes `command` (taking its reference); through `made` the one item it made.
bool Process(ICommand* command, UIDRef* made)
{
    InterfacePtr<ICommand> held(command);
    if (!held || CmdUtils::ProcessCommand(held) != kSuccess) return false;
    const UIDList* items = held->GetItemList();
    if (made && items && items->Length() == 1) *made = items->GetRef(0);
    return true;
}

class ImportProviderService : public CServiceProvider {
public:
    explicit ImportProviderService(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kImportProviderService; }
};

class ImageImportProvider : public CPMUnknown<IImportProvider> {
public:
    explicit ImageImportProvider(IPMUnknown* boss) : CPMUnknown<IImportProvider>(boss) {}

    int32 CanImportThisStream(IPMStream* stream) override
    {
        ImageHeaderReader::Header header;
        return ImageHeaderReader::ReadHeader(stream, &header) ? kCanImport : kCannotImport;
    }

    PMString GetFormatName(IPMStream* stream) override
    {
        ImageHeaderReader::Header header;
        ImageHeaderReader::ReadHeader(stream, &header);
        return PMString(header.fFormat, PMString::kDontTranslateDuringCall);
    }

    ErrorCode ImportThis(IDataBase* db, IPMStream* stream, K2::UIFlags, UIDRef* imported, bool16* linkable) override
    {
        ImageHeaderReader::Header header;
        if (!db || !ImageHeaderReader::ReadHeader(stream, &header)) return kFailure;
        UIDRef image;
        if (!Process(FrameUtils::CreateNewImageItemCmd(db, header.fWidth, header.fHeight, header.fResolution), &image))
            return kFailure;
        // The file's embedded paths go with the image, for whoever clips it to one of them.
        std::map<int32, std::vector<uint8>> tags;
        ImageClippingUtils::TakeFileTags(tags, header.fPhotoshopResources);
        if (!tags.empty() && !Process(ImageClippingUtils::CreateSetImageAttributesCmd(image, tags), nullptr))
            return kFailure;
        if (imported) *imported = image;
        if (linkable) *linkable = kTrue;
        return kSuccess;
    }
};

// PNG images previewed from their pixels; the other formats as a blank (mid-grey) image of
// their proportions.
class ImageImportPreview : public CPMUnknown<IImportPreview> {
public:
    explicit ImageImportPreview(IPMUnknown* boss) : CPMUnknown<IImportPreview>(boss) {}

    ErrorCode GetPreview(IPMStream* stream, uint8* pixels, uint32 bytesPerRow, uint32 maxWidth, uint32 maxHeight,
                         bool16, uint32* width, uint32* height) override
    {
        ImageHeaderReader::Header header;
        if (!stream || !pixels || maxWidth == 0 || maxHeight == 0 || bytesPerRow < 3 * maxWidth) return kFailure;
        const int64 start = stream->GetPosition();
        if (!ImageHeaderReader::ReadHeader(stream, &header)) return kFailure;
        uint32 w = 0;
        uint32 h = 0;
        if (header.fFormat == "PNG") {
            stream->Seek(start, IPMStream::kSeekFromStart);
            if (!PNGPreview::Paint(StreamUtil::ReadAll(stream), pixels, bytesPerRow, maxWidth, maxHeight, w, h))
                return kFailure;
        } else {
            const double scale = std::min({1.0, double(maxWidth) / header.fWidth, double(maxHeight) / header.fHeight});
            w = std::max<uint32>(1, static_cast<uint32>(header.fWidth * scale));
            h = std::max<uint32>(1, static_cast<uint32>(header.fHeight * scale));
            for (uint32 row = 0; row < h; ++row) std::memset(pixels + row * bytesPerRow, 0x80, 3 * w);
        }
        if (width) *width = w;
        if (height) *height = h;
        return kSuccess;
    }
};

// Plain text: UTF-8 (a byte-order mark allowed) or UTF-16 with its byte-order mark. Line
// ends become paragraph marks.
class TextImportProvider : public CPMUnknown<IImportProvider> {
public:
    explicit TextImportProvider(IPMUnknown* boss) : CPMUnknown<IImportProvider>(boss) {}

    int32 CanImportThisStream(IPMStream* stream) override
    {
        std::u16string text;
        return Decode(StreamUtil::ReadAll(stream), &text) ? kMightImport : kCannotImport;
    }

    PMString GetFormatName(IPMStream*) override { return PMString("Text", PMString::kDontTranslateDuringCall); }

    ErrorCode ImportThis(IDataBase* db, IPMStream* stream, K2::UIFlags, UIDRef* imported, bool16* linkable) override
    {
        std::u16string text;
        if (!db || !Decode(StreamUtil::ReadAll(stream), &text)) return kFailure;
        const UIDRef story = StoryUtils::CreateStory(db);
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        if (!commands) return kFailure;
        if (!text.empty() &&
            !Process(commands->InsertCmd(0, boost::make_shared<WideString>(std::u16string_view(text))), nullptr))
            return kFailure;
        if (imported) *imported = story;
        if (linkable) *linkable = kFalse;
        return kSuccess;
    }

private:
    static bool Decode(const std::vector<uint8>& bytes, std::u16string* text)
    {
        std::u16string units;
        if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
            const bool little = bytes[0] == 0xFF;
            for (size_t i = 2; i + 1 < bytes.size(); i += 2)
                units.push_back(
                    static_cast<char16_t>(little ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1]));
        } else {
            size_t start = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
            if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) return false;
            const std::string utf8(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
            const WideString wide(utf8.c_str());
            if (!utf8.empty() && wide.empty()) return false;
            units = wide.Units();
        }
        std::u16string result;
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') continue;
            result.push_back(units[i] == u'\n' ? u'\r' : units[i]);
        }
        *text = std::move(result);
        return true;
    }
};

// Tagged text (text/TaggedTextReader.h): sure of a file that starts with its header, so it
// goes before plain text, which would read the tags as text.
class TaggedTextImportProvider : public CPMUnknown<IImportProvider> {
public:
    explicit TaggedTextImportProvider(IPMUnknown* boss) : CPMUnknown<IImportProvider>(boss) {}

    int32 CanImportThisStream(IPMStream* stream) override
    {
        return TaggedTextReader::IsTaggedText(StreamUtil::ReadAll(stream)) ? kCanImport : kCannotImport;
    }

    PMString GetFormatName(IPMStream*) override { return PMString("Tagged Text", PMString::kDontTranslateDuringCall); }

    ErrorCode ImportThis(IDataBase* db, IPMStream* stream, K2::UIFlags, UIDRef* imported, bool16* linkable) override
    {
        const UIDRef story = TaggedTextReader::ImportStory(db, StreamUtil::ReadAll(stream));
        if (!story.GetDataBase()) return kFailure;
        if (imported) *imported = story;
        if (linkable) *linkable = kFalse;
        return kSuccess;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ImportProviderService, kImportProviderServiceImpl)
REGISTER_HOST_IMPLEMENTATION(ImageImportProvider, kImageImportProviderImpl)
REGISTER_HOST_IMPLEMENTATION(ImageImportPreview, kImageImportPreviewImpl)
REGISTER_HOST_IMPLEMENTATION(TextImportProvider, kTextImportProviderImpl)
REGISTER_HOST_IMPLEMENTATION(TaggedTextImportProvider, kTaggedTextImportProviderImpl)
