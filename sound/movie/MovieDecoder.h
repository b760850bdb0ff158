// The movie decoder lives in a module of its own (FFmpeg and the libraries it brings are
// large): it is loaded the first time a movie is opened, not when the engine starts.
#pragma once

#include <memory>

#include "sound/movie/IMovieDecoder.h"

// A new decoder; null when the movie module cannot be loaded (said once on standard error).
std::unique_ptr<IMovieDecoder> CreateMovieDecoder();
