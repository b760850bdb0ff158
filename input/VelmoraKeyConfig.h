// CVelmoraKeyConfig: the engine's roles (decide, right-click menu, hide, backlog, automode,
// skip) with their default keys, persisted as a keyed block.
#pragma once

#include "input/KeyConfig.h"
#include "save/ISerializable.h"

class CVelmoraKeyConfig : public CKeyConfig, public ISerializable {
public:
    // The roles the interpreter's user-interface checks ask for.
    enum ROLE {
        ROLE_DECIDE = 0,               // end a click wait, cut an effect short
        ROLE_MENU_OPEN = 1,            // open the right-click script
        ROLE_MENU_CLOSE = 2,           // leave the right-click script
        ROLE_HIDE = 3,                 // hide the message layers
        ROLE_SHOW = 4,                 // show them again
        ROLE_BACKLOG_OPEN = 5,
        ROLE_BACKLOG_CLOSE = 6,
        ROLE_BACKLOG_BACK = 7,         // one page back
        ROLE_BACKLOG_FORWARD = 8,      // one page forward, closing past the newest page
        ROLE_AUTO_ON = 9,
        ROLE_AUTO_OFF = 10,
        ROLE_AUTO_OFF_NO_CLICK = 11,   // automode off when clicks must not stop it
        ROLE_SKIP_ON = 12,             // command skip
        ROLE_SKIP_OFF = 13,
        ROLE_CONTROL_SKIP = 14,        // skip while held
    };

    // Starts with the default roles.
    explicit CVelmoraKeyConfig(CInput& input);

    // Forgets every role and sets the defaults again.
    void SetDefaultRoles();

    // Key 1: map from role to key set. Keys 2 and 3: the wheel-up and wheel-down flags per role;
    // a block that lacks them leaves the flags as they are.
    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;
};
