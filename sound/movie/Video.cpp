// CVideo: starting and stopping a movie, the per-frame step and fitting the picture into the
// window.
#include "sound/movie/Video.h"

#include <cmath>

#include "display/ILayer.h"
#include "display/Stage.h"
#include "files/FileFactory.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "sound/ISoundPlayer.h"
#include "sound/movie/MovieDecoder.h"
#include "sound/movie/MovieSound.h"

CVideo::CVideo(CStage& stage, const CFileFactory& files, std::shared_ptr<ISoundPlayerFactory> players)
    : stage(stage), files(files), players(std::move(players))
{
}

CVideo::~CVideo()
{
    Stop();
}

CVideo::PLAY_RESULT CVideo::Play(const std::string& name, uint32_t now)
{
    Stop();
    CFilePtr file = files.Create();
    if (file->Open(name.c_str())) return NOT_FOUND;
    // Without the movie module nothing can be decoded: the file counts as no movie.
    decoder = CreateMovieDecoder();
    if (!decoder || decoder->Open(file)) {
        decoder.reset();
        return NOT_A_MOVIE;
    }
    aspect = decoder->GetAspect();
    start = now;
    decoder->AdvanceVideo(0);
    FitToWindow();
    StartSound();
    stage.SetWindowOverlay(picture);
    return PLAYING;
}

void CVideo::StartSound()
{
    if (!players || !decoder->HasAudio()) return;
    player = players->Create();
    // The sound streams like music; a movie whose sound cannot play is shown without it.
    if (!player || player->Open(std::make_shared<CMovieSound>(*decoder), false) || player->Play(false)) player.reset();
}

void CVideo::Stop()
{
    if (!decoder) return;
    // The player reads from the decoder: it goes first.
    player.reset();
    stage.SetWindowOverlay(nullptr);
    picture.reset();
    surface.reset();
    decoder.reset();
}

void CVideo::Update(uint32_t now)
{
    if (!decoder) return;
    if (player) player->Update();
    const double elapsed = static_cast<uint32_t>(now - start);
    IGraphicsRenderer& renderer = *stage.GetRenderer();
    if (renderer.GetWidth() != windowWidth || renderer.GetHeight() != windowHeight) FitToWindow();
    if (decoder->AdvanceVideo(elapsed)) ShowPicture();
    if (decoder->IsVideoOver(elapsed) && (!player || decoder->IsAudioOver(elapsed))) Stop();
}

void CVideo::ShowPicture()
{
    if (!surface || decoder->ConvertPicture(*surface)) return;
    // Set again: the pixels changed in place.
    picture->SetSurface(surface);
}

CRect CVideo::Fit(double aspect, int width, int height)
{
    if (width <= 0 || height <= 0 || !(aspect > 0)) return CRect(0, 0, width, height, true);
    if (aspect >= static_cast<double>(width) / height) {
        const int h = static_cast<int>(std::floor(width / aspect + 0.5));
        return CRect(0, (height - h) / 2, width, h, true);
    }
    const int w = static_cast<int>(std::floor(height * aspect + 0.5));
    return CRect((width - w) / 2, 0, w, height, true);
}

void CVideo::FitToWindow()
{
    if (!decoder) return;
    IGraphicsRenderer& renderer = *stage.GetRenderer();
    windowWidth = renderer.GetWidth();
    windowHeight = renderer.GetHeight();
    place = Fit(aspect, windowWidth, windowHeight);
    if (!picture) picture = renderer.CreateLayer();
    // The picture is converted straight to its size in the window: nothing is scaled twice.
    surface = renderer.CreateSurface();
    if (!picture || !surface || place.GetWidth() <= 0 || place.GetHeight() <= 0 ||
        surface->Create(place.GetWidth(), place.GetHeight(), ISurface::BITS_24, 0)) {
        surface.reset();
        if (picture) picture->SetSurface(nullptr);
        return;
    }
    picture->SetLeft(place.GetX());
    picture->SetTop(place.GetY());
    ShowPicture();
}
