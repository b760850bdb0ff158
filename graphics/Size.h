// ISize: anything with a width and a height in pixels (surfaces, display objects).
#pragma once

class ISize {
public:
    virtual ~ISize() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};
