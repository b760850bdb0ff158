// CDrivePlayer: carries out a drive file in a headless run: key and button states, cursor
// moves, wheel notches, typed text and the close button go to the headless platform exactly
// as a desktop would deliver them; var prints a variable and quit ends the run.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DriveFile.h"

class CHeadlessInput;
class CHeadlessWindow;
class CMainWindow;

class CDrivePlayer {
public:
    CDrivePlayer(const CDriveFile& drive, CHeadlessInput& input, CHeadlessWindow& window, CMainWindow& game)
        : drive(drive), input(input), window(window), game(game) {}

    // Applies the events of `frame` (before its input is sampled); false when they end the run.
    bool Apply(int frame);
    // Takes the screenshots asked for at `frame`, once its picture is presented; false when
    // one could not be written (the message is on standard error).
    bool EndFrame(int frame);
    // The events the run ended before, in file order: their frame never came, or an earlier
    // event of their frame ended the run.
    std::vector<CDriveFile::CEvent> GetUnplayed() const;

    // A virtual-key code from a number or a key name (RETURN, ESCAPE, SPACE, SHIFT, CONTROL, ALT,
    // UP, DOWN, LEFT, RIGHT, F1..F12, A..Z, 0..9); -1 when it names no key.
    static int ParseKey(const std::string& text);
    // Whether a verb and its words can be carried out; the message says why not.
    static bool Check(const CDriveFile::CEvent& event, std::string& error);

private:
    void Release(int frame);
    void Move(int x, int y);

    const CDriveFile& drive;
    CHeadlessInput& input;
    CHeadlessWindow& window;
    CMainWindow& game;
    std::multimap<int, int> releases;   // frame to key released then
    std::set<int> played;               // lines of the events carried out
};
