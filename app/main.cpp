// The velmora executable: velmora [GAME_DIR] [options]. Exits 0 after a normal end and 1 when
// start-up fails.
#include <string>

#include "app/Application.h"

int main(int argc, char** argv)
{
    return RunApplication(argc, argv);
}
