// The SDL audio queue output on SDL's dummy driver (no sound card needed): it opens, primes an
// empty queue with a little silence, and never lets the queue grow past a quarter second.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/SdlAudioOutput.h"

TEST(SdlAudioOutput, QueueStaysShort)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CSdlAudioOutput output;
    EXPECT_FALSE(output.IsOpen());
    ASSERT_FALSE(output.Open(44100));
    ASSERT_TRUE(output.IsOpen());
    std::vector<int16_t> frame(735 * 2, 1000);
    // Far more than the device can play in the time this loop takes.
    for (int i = 0; i < 200; ++i) output.Queue(frame.data(), 735, i * 735);
    uint32_t queued = output.GetQueuedBytes();
    EXPECT_GE(queued, 735u * 4);
    EXPECT_LE(queued, 44100u + 735u * 4);
    output.Close();
    EXPECT_FALSE(output.IsOpen());
}
