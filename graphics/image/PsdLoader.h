// CPsdLoader: our own reader of Photoshop files. It shows the merged picture of an 8-bit RGB
// file (3 channels, or 4 with alpha), raw or run-length coded, and undoes the white matte that
// Photoshop flattens the merged picture onto.
#pragma once

#include "graphics/image/ImageLoader.h"

class CPsdLoader : public IImageLoader {
public:
    // "psd", "PSD".
    void GetExtensions(std::vector<std::string>& out) const override;
    // 3 channels become BITS_24, 4 channels BITS_32 (opaque when the alpha plane is all 0).
    // Everything is read only inside the file and checked against its size before the
    // picture is made. True on failure.
    bool Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file) override;

    bool GetUnmatte() const { return unmatte; }
    void SetUnmatte(bool value) { unmatte = value; }

private:
    bool unmatte = true;
};
