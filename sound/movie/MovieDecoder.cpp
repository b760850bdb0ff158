// Finding the movie module: beside the executable first (where a game ships it), then where
// this build made it.
#include "sound/movie/MovieDecoder.h"

#include <cstdio>
#include <string>

#include "platform/SharedModule.h"

namespace {
CreateMovieDecoderFunction LoadEntry()
{
    std::string error;
    void* entry =
        LoadEngineModuleSymbol(VELMORA_MOVIE_MODULE_NAME, VELMORA_MOVIE_MODULE_PATH, VELMORA_MOVIE_ENTRY, error);
    if (!entry) std::fprintf(stderr, "velmora: movies cannot play: %s\n", error.c_str());
    return reinterpret_cast<CreateMovieDecoderFunction>(entry);
}
}

std::unique_ptr<IMovieDecoder> CreateMovieDecoder()
{
    static const CreateMovieDecoderFunction create = LoadEntry();
    return std::unique_ptr<IMovieDecoder>(create ? create() : nullptr);
}
