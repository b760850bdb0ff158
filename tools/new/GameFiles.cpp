// The new game's system.ini and main.iet, written for an author to read and change: every key
// and every step says what it does. Both are UTF-8 with Unix line ends.
#include "tools/new/GameFiles.h"

// WIDTH and HEIGHT must match NEW_GAME_WIDTH and NEW_GAME_HEIGHT, the size bg.png is drawn at.
// BOOT names the main.iet written beside this file. No DEBUG_SERVER key is set, so
// velmora-debugger's queries need -port. DEBUG_MODE=1 is not the mode 2 that its live log needs.
const char* const NEW_GAME_SYSTEM_INI = R"(; The game's configuration, read once when the engine starts. Keys that are missing keep
; their defaults; docs/system-ini.md lists every key.
[WINDOWS]
; The game's screen in pixels; pictures and text positions use these coordinates.
WIDTH=640
HEIGHT=480
; The first scenario the engine plays.
BOOT=main.iet
; Scenarios and text are UTF-8 (without this key they would be read as Shift_JIS).
CHARSET=utf-8
; Errors and warnings of the scenario go to standard output while you write the game.
; Set DEBUG_MODE=0 before you ship it.
DEBUG_MODE=1
DEBUG_LEVEL=1
; Save files go into the folder "save" inside the game folder.
SAVEPATH=save
)";

// The layers fit the 640x480 screen. The plate spans 20 to 620 across and 280 to 460 down, and the
// text area, 40 to 600 by 290 to 450, lies inside it. Both choices jump back to *start, so the
// scene repeats.
const char* const NEW_GAME_MAIN_IET = R"(; main.iet: the first scenario of the game (BOOT in system.ini names it).
; Everything after ";" on a line is a comment.
;
; Without the next line, a line that begins with a letter would be a line command (see
; tag.ini in the documentation); with it, such lines are text.
[&linetag allow=0]

; The background: an image layer named "bg" showing bg.png. Layer tags change the back page;
; flip shows it.
[lyc id=bg file=bg.png]
; A dark, half-transparent plate behind the text (colour AARRGGBB), moved into place.
[lyc id=window color=a0101828 width=600 height=180]
[lyprop id=window left=20 top=280]
[flip]

; Text goes into the message layer: it starts at left/top and wraps within width x height.
[fontdefault size=24 left=40 top=290 width=560 height=160 style=shadow]
[fontinit]

*start
Welcome to your new game. Click to go on.[@]
[rp]
; A choice: each link jumps to a label (a line beginning with "*") when it is clicked. The
; links are drawn in light blue.
Which way?[rt]
[font color=a0e0ff]
[link label=left]The path to the left[/link][rt]
[link label=right]The path to the right[/link]
[/font]
[stop]

*left
[rp]
[var name=choice data=left]
You take the path to the left.[@]
[rp]
[jump label=start]

*right
[rp]
[var name=choice data=right]
You take the path to the right.[@]
[rp]
[jump label=start]
)";
