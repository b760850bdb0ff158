// The engine's text input state: the slots of the message layer input, the edit field and the
// dialog, what the dialog's result goes into, and whether a finished input ends the wait.
#pragma once

#include <memory>
#include <string>

class CDialog;
class CIme;
class CTextField;

struct CTextInputState {
    std::shared_ptr<CIme> ime;
    std::shared_ptr<CTextField> field;
    std::shared_ptr<CDialog> dialog;
    // The dialog's result variable (1 OK, 0 Cancel), text variable and its length in
    // characters (0: any); empty names are not written.
    std::string resultName, textName;
    size_t textLimit = 0;
    // The message layer input or the field finished: the wait ends, and the slots are
    // emptied at the start of the frame after that.
    bool finished = false;
    bool emptyNext = false;
};
