// Finding the movie module: beside the executable first (where a game ships it), then where
// this build made it.
#include "sound/movie/MovieDecoder.h"

#include <cstdio>
#include <string>

#include "platform/Folders.h"
#include "platform/SharedModule.h"

namespace {
CreateMovieDecoderFunction LoadEntry()
{
    const std::string executable = GetExecutablePath();
    const std::string beside = executable.substr(0, executable.rfind('/') + 1) + VELMORA_MOVIE_MODULE_NAME;
    std::string error;
    void* entry = LoadModuleSymbol({executable.empty() ? std::string() : beside, VELMORA_MOVIE_MODULE_PATH},
                                   VELMORA_MOVIE_ENTRY, error);
    if (!entry) std::fprintf(stderr, "velmora: movies cannot play: %s\n", error.c_str());
    return reinterpret_cast<CreateMovieDecoderFunction>(entry);
}
}

std::unique_ptr<IMovieDecoder> CreateMovieDecoder()
{
    static const CreateMovieDecoderFunction create = LoadEntry();
    return std::unique_ptr<IMovieDecoder>(create ? create() : nullptr);
}
