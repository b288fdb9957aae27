#pragma once
// A picture of a window as its user would see it: the whole window drawn again and its draw
// written as a PNG (drawing/DisplayListRenderer.h).

#include <filesystem>
#include <string>
#include <vector>

class IControlView;

namespace WindowPicture {
// The window holding `widget`, at `magnification` times the window's display scale; false
// with the reason in `error` when the widget is in no open window or the file cannot be
// written. With `hostWidgets` the host's own widgets (texts, entries, boxes, frames) are
// drawn beneath what the window draws itself, as a person sees a dialog. A written picture
// that had to show characters no installed font has names them in `warnings`.
bool WritePNG(IControlView* widget, const std::filesystem::path& file, std::string& error, double magnification = 1,
              bool hostWidgets = false, std::vector<std::string>* warnings = nullptr);
}  // namespace WindowPicture
