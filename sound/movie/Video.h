// CVideo: the full-window movie player. It decodes a movie on the engine clock, draws each
// picture over the game picture fitted into the window with the movie's aspect, and plays its
// sound through a sound player of the mixer. One movie at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/Rect.h"

class CFileFactory;
class IMovieDecoder;
class CStage;
class ILayer;
class ISoundPlayer;
class ISoundPlayerFactory;
class ISurface;

class CVideo {
public:
    enum PLAY_RESULT { PLAYING = 0, NOT_FOUND = 1, NOT_A_MOVIE = 2 };

    // Without a player factory movies play without sound.
    CVideo(CStage& stage, const CFileFactory& files, std::shared_ptr<ISoundPlayerFactory> players);
    virtual ~CVideo();
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    // Stops the movie playing and starts `file` (a game file, loose or in an archive) at the
    // engine time `now`, showing its first picture at once.
    PLAY_RESULT Play(const std::string& file, uint32_t now);
    void Stop();
    bool IsPlaying() const { return decoder != nullptr; }
    // Once per frame: the sound is refilled, the picture due at `now` goes on show, the window's
    // size is followed, and the movie stops once its pictures and its sound have all had their time.
    void Update(uint32_t now);
    // Places the picture in the window as Fit says.
    void FitToWindow();
    // The place in a width x height window for a picture of this aspect (width / height): the
    // full width and centred vertically when the picture is as wide as the window or wider,
    // else the full height and centred horizontally.
    static CRect Fit(double aspect, int width, int height);
    const CRect& GetPlace() const { return place; }

private:
    void StartSound();
    void ShowPicture();

    CStage& stage;
    const CFileFactory& files;
    std::shared_ptr<ISoundPlayerFactory> players;
    std::unique_ptr<IMovieDecoder> decoder;
    std::shared_ptr<ISoundPlayer> player;   // null when the movie plays without sound
    std::shared_ptr<ILayer> picture;
    std::shared_ptr<ISurface> surface;
    double aspect = 1.0;
    uint32_t start = 0;
    CRect place;
    int windowWidth = 0, windowHeight = 0;
};
