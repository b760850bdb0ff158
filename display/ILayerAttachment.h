// ILayerAttachment: something a layer keeps beside its image and advances every frame it is
// shown, such as a moving picture that draws its frames into the layer's image.
#pragma once

#include <memory>

class ISurface;

class ILayerAttachment {
public:
    virtual ~ILayerAttachment() = default;
    // One frame has passed; true when the picture to show changed.
    virtual bool Update() = 0;
    // The picture the layer shows now.
    virtual std::shared_ptr<ISurface> GetSurface() const = 0;
    // Whether it is still going (a wait on the layer lasts this long).
    virtual bool IsBusy() const = 0;
};
