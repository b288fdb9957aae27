/*
 * Finds a plug-in's PNG icon in the object model and records its drawing in a view port's display
 * list, as a line of text and as a paint with pixels. LoadIcon has to come before Draw: it settles
 * the icon's identity and size from the PNG header alone, and Draw notes a missing icon when that
 * failed. Pixels are decoded only when an icon is drawn, through a cache keyed by the icon's
 * bytes, so icons of the same bytes in memory share one decoded picture.
 */
#include "drawing/PNGIcon.h"

#include "drawing/DrawingIDs.h"
#include "drawing/IDisplayList.h"
#include "drawing/IViewPort.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The icons of host plug-ins the stand-in has no bytes for are blank squares of this size.
constexpr int32 kBlankHostIconSize = 16;

// A reading position over bytes owned elsewhere. fAt never passes fSize, which keeps the
// subtraction in ReadFromBytes from wrapping.
struct PNGBytes {
    const unsigned char* fBytes;
    size_t fSize;
    size_t fAt = 0;
};

void ReadFromBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PNGBytes*>(png_get_io_ptr(png));
    // With 20 bytes and fAt at 16, a request for 8 finds 4 left and fails. png_error does not
    // return: it jumps back to the setjmp in ReadPNGSize, so the copy below is not reached.
    if (source->fSize - source->fAt < count) png_error(png, "the icon's bytes end early");
    std::memcpy(out, source->fBytes + source->fAt, count);
    source->fAt += count;
}

// Width and height from the PNG's header; false for bytes that are no PNG.
bool ReadPNGSize(const unsigned char* bytes, size_t size, int32& width, int32& height)
{
    // The size is tested before the signature, since png_sig_cmp would read all eight bytes.
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PNGBytes source{bytes, size};
    // Changed only after the last libpng call that can fail, so a jump back to setjmp still finds
    // it false.
    bool read = false;
    // libpng reports an error by jumping here a second time with a nonzero value. Both ways then
    // meet at the one destroy call below.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, ReadFromBytes);
        png_read_info(png, info);
        width = static_cast<int32>(png_get_image_width(png, info));
        height = static_cast<int32>(png_get_image_height(png, info));
        read = width > 0 && height > 0;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}

// The icon's pixels for pictures of the display list, decoded once per icon's bytes; null
// for bytes libpng cannot read. Keyed by where the bytes lie, and checked against a copy:
// a plug-in loaded again may put other bytes there.
std::shared_ptr<const IDisplayList::Pixels> DecodeIcon(const IconResource& icon)
{
    // Null pixels are a valid entry: they remember that these bytes could not be decoded, so a bad
    // icon is not tried again at each draw.
    struct Decoded {
        std::vector<unsigned char> fBytes;
        std::shared_ptr<const IDisplayList::Pixels> fPixels;
    };
    static std::map<const unsigned char*, Decoded> decoded;
    if (auto known = decoded.find(icon.fBytes); known != decoded.end() && known->second.fBytes.size() == icon.fSize &&
                                                std::memcmp(known->second.fBytes.data(), icon.fBytes, icon.fSize) == 0)
        return known->second.fPixels;
    std::shared_ptr<IDisplayList::Pixels> pixels;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, icon.fBytes, icon.fSize)) {
        image.format = PNG_FORMAT_RGBA;
        // The size macro counts channels from image.format, so the format has to be set first.
        std::vector<uint8> rgba(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
            pixels = std::make_shared<IDisplayList::Pixels>();
            pixels->fWidth = static_cast<int32>(image.width);
            pixels->fHeight = static_cast<int32>(image.height);
            pixels->fARGB.resize(static_cast<size_t>(image.width) * image.height);
            for (size_t i = 0; i < pixels->fARGB.size(); ++i) {
                const uint32 a = rgba[4 * i + 3];
                // Colours are multiplied by alpha as the pixel is packed: red 200 at alpha 128
                // becomes 200 * 128 / 255 = 100, giving 0x80640000 when green and blue are 0.
                pixels->fARGB[i] = a << 24 | (rgba[4 * i] * a / 255) << 16 | (rgba[4 * i + 1] * a / 255) << 8 |
                                   (rgba[4 * i + 2] * a / 255);
            }
        }
        png_image_free(&image);
    }
    // Overwrites the entry when other bytes now lie at the same address. Pictures already handed
    // out stay alive through their shared pointers.
    decoded[icon.fBytes] = Decoded{std::vector<unsigned char>(icon.fBytes, icon.fBytes + icon.fSize), pixels};
    return pixels;
}

std::string IconName(PluginID plugin, RsrcID id)
{
    // The longest text is 21 characters: "0x", eight hex digits, a space and ten decimal digits.
    char text[48];
    std::snprintf(text, sizeof text, "0x%x %u", static_cast<unsigned>(plugin.Get()), static_cast<unsigned>(id.Get()));
    return text;
}

bool IsBlankHostPlugIn(PluginID plugin)
{
    return plugin == kHostIconsPluginA || plugin == kHostIconsPluginB || plugin == kHostIconsPluginC ||
           plugin == kHostIconsPluginD || plugin == kHostIconsPluginE;
}

}  // namespace

bool16 PNGIcon::LoadIcon(PluginID plugin, RsrcID id, bool16, bool16)
{
    // Kept even when loading fails, because Draw names the missing icon by them. The rest is reset
    // so that a failed second load leaves nothing of the first icon.
    fPlugin = plugin;
    fID = id;
    fLoaded = kFalse;
    fWidth = fHeight = 0;
    const IconResource* icon = ObjectModel::Get().FindIcon(plugin, id);
    // Real bytes win: the blank square is used only when the object model has no icon under this
    // ID.
    if (!icon && IsBlankHostPlugIn(plugin)) {
        fWidth = fHeight = kBlankHostIconSize;
        fLoaded = kTrue;
        return kTrue;
    }
    if (!icon || !ReadPNGSize(icon->fBytes, icon->fSize, fWidth, fHeight)) {
        fWidth = fHeight = 0;
        return kFalse;
    }
    fLoaded = kTrue;
    return kTrue;
}

void PNGIcon::Draw(IViewPort* viewPort, const PMRect& frame, bool16 highlighted, bool16 enabled) const
{
    InterfacePtr<IDisplayList> list(viewPort, IID_IDISPLAYLIST);
    if (!list) return;
    if (!fLoaded) {
        list->AddCall("missing icon " + IconName(fPlugin, fID));
        return;
    }
    const IDisplayList::State& state = list->GetState();
    // The paint's path text gives the corner after the matrix, while the call and fX and fY keep
    // the frame's own coordinates. Under a translation of 100, 50 a frame at 10, 20 is noted "at
    // 10 20" and its path says "at 110 70".
    const PMPoint corner = state.fMatrix.Transform(frame.LeftTop());
    const double left = ToDouble(corner.X());
    const double top = ToDouble(corner.Y());
    std::string call = "icon " + IconName(fPlugin, fID) + " " + std::to_string(fWidth) + "x" + std::to_string(fHeight) +
                       " at " + DisplayListNumber(ToDouble(frame.Left())) + " " +
                       DisplayListNumber(ToDouble(frame.Top()));
    if (!enabled) call += " dimmed";
    if (highlighted) call += " highlighted";
    list->AddCall(std::move(call));
    IDisplayList::Paint paint;
    paint.fOperation = "icon";
    paint.fPath = {IconName(fPlugin, fID) + " at " + DisplayListNumber(left) + " " + DisplayListNumber(top)};
    // A disabled icon is painted at half the opacity in force: 0.8 becomes 0.4.
    paint.fOpacity = enabled ? state.fOpacity : state.fOpacity * 0.5;
    paint.fClipped = state.fClipped;
    paint.fClip = state.fClip;
    paint.fMatrix = state.fMatrix;
    paint.fX = ToDouble(frame.Left());
    paint.fY = ToDouble(frame.Top());
    if (const IconResource* icon = ObjectModel::Get().FindIcon(fPlugin, fID); icon) paint.fPixels = DecodeIcon(*icon);
    list->AddPaint(std::move(paint));
}
