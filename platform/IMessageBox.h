// IMessageBox: a modal box with an OK button. Caption and text are UTF-8.
#pragma once

#include <string>

class IMessageBox {
public:
    enum ICON { ICON_NONE, ICON_ERROR };
    virtual ~IMessageBox() = default;
    virtual void Show(const std::string& caption, const std::string& text, ICON icon) = 0;
};
