// The stage's image loading: the decoder registry (PNG, then JPEG, then PSD) reading through
// the game's file factory, and the surface manager making its surfaces with the renderer.
#include "display/Stage.h"

#include "files/FileFactory.h"
#include "graphics/image/ImageLoaders.h"
#include "graphics/image/Jpg.h"
#include "graphics/image/Png.h"
#include "graphics/image/PsdLoader.h"
#include "graphics/image/SurfaceManager.h"

void CStage::CreateImageLoading(const CSettings& settings)
{
    std::shared_ptr<const CFileFactory> files = settings.files ? settings.files : std::make_shared<CFileFactory>();
    imageLoaders = std::make_shared<CImageLoaders>(std::move(files));
    imageLoaders->AddLoader(std::make_shared<CPng>());
    imageLoaders->AddLoader(std::make_shared<CJpg>());
    imageLoaders->AddLoader(std::make_shared<CPsdLoader>());
    surfaceManager = std::make_shared<CSurfaceManager>(renderer, imageLoaders, settings.surfaceCacheSize);
}
