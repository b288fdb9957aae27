#pragma once
// Asks for a file to save to, offering a default name.

#include "user/SDKFileChooser.h"

class SDKFileSaveChooser : public SDKFileChooser {
public:
    SDKFileSaveChooser() : SDKFileChooser(Kind::kSaveFile) {}
    using SDKFileChooser::AddAllFiles;
    using SDKFileChooser::AddFilter;
    void SetFilename(const PMString& name) { SetDefaultName(name); }
};
