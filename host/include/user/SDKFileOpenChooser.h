#pragma once
// Asks for an existing file to open.

#include "user/SDKFileChooser.h"

class SDKFileOpenChooser : public SDKFileChooser {
public:
    SDKFileOpenChooser() : SDKFileChooser(Kind::kOpenFile) {}
    using SDKFileChooser::AddAllFiles;
    using SDKFileChooser::AddFilter;
};
