// The movie decoder comes from a module loaded with the first decoder: FFmpeg is not in the
// process before that, and the decoder from the module reads a real movie.
#include <gtest/gtest.h>

#include <link.h>

#include <cstring>
#include <string>

#include "files/FileFactory.h"
#include "sound/movie/MovieDecoder.h"

namespace {
int FindFfmpeg(dl_phdr_info* info, size_t, void* found)
{
    if (info->dlpi_name && std::strstr(info->dlpi_name, "libavcodec")) *static_cast<bool*>(found) = true;
    return 0;
}

bool FfmpegLoaded()
{
    bool found = false;
    dl_iterate_phdr(FindFfmpeg, &found);
    return found;
}
}

TEST(MovieModule, FfmpegArrivesWithTheFirstDecoderAndDecodes)
{
    EXPECT_FALSE(FfmpegLoaded()) << "the test program itself brought FFmpeg in";
    std::unique_ptr<IMovieDecoder> decoder = CreateMovieDecoder();
    ASSERT_NE(decoder, nullptr);
    EXPECT_TRUE(FfmpegLoaded());

    CFileFactory files;
    CFilePtr file = files.Create();
    ASSERT_FALSE(file->Open((std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/video/pattern.mp4").c_str()));
    ASSERT_FALSE(decoder->Open(file));
    EXPECT_GT(decoder->GetWidth(), 0);
    EXPECT_GT(decoder->GetHeight(), 0);
    EXPECT_TRUE(decoder->AdvanceVideo(0));

    // A second decoder comes from the module already loaded; a file that is no movie is refused.
    std::unique_ptr<IMovieDecoder> other = CreateMovieDecoder();
    ASSERT_NE(other, nullptr);
    CFilePtr notMovie = files.Create();
    ASSERT_FALSE(notMovie->Open((std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/video/make.sh").c_str()));
    EXPECT_TRUE(other->Open(notMovie));
}
