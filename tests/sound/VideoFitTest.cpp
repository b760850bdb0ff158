// Where a full-window movie's picture goes: fitted into the window with the movie's aspect,
// centred, across the whole width or the whole height.
#include <gtest/gtest.h>

#include "sound/movie/Video.h"

TEST(VideoFit, PictureKeepsItsAspectCentredInTheWindow)
{
    struct CCase {
        double aspect;
        int width, height;
        CRect place;
    } cases[] = {
        {4.0 / 3, 1280, 720, CRect(160, 0, 960, 720)},    // narrower: full height
        {16.0 / 9, 800, 600, CRect(0, 75, 800, 450)},     // wider: full width
        {4.0 / 3, 160, 120, CRect(0, 0, 160, 120)},       // the same shape fills the window
        {2.35, 1920, 1080, CRect(0, 131, 1920, 817)},     // rounded to whole pixels
        {0.0, 640, 480, CRect(0, 0, 640, 480)},           // no aspect known: the whole window
    };
    for (const CCase& c : cases) {
        CRect place = CVideo::Fit(c.aspect, c.width, c.height);
        EXPECT_EQ(place, c.place) << c.aspect << " in " << c.width << "x" << c.height << ": " << place.GetX() << ","
                                  << place.GetY() << " " << place.GetWidth() << "x" << place.GetHeight();
    }
}
