// The texture of dotted and dashed edges blends between properties, and never jumps.

#include <gtest/gtest.h>

#include "EdgeTexture.h"

namespace {

TEST(EdgeTexture, startsOnce)
{
    EdgeTexture texture;
    EXPECT_TRUE(texture.startOnce());
    EXPECT_FALSE(texture.startOnce());
}

TEST(EdgeTexture, aNewAimBlendsOnFromWhereTheTextureIsNow)
{
    EdgeTexture texture;
    texture.aim(dottedTexture, 1000);
    // Five frames of 10 ms cover 50 ms of the 100 ms blend, which began at zero, so both values
    // must stand at half of the dotted ones.
    for (double now = 1010; now <= 1050; now += 10)
        texture.advance(now); // halfway
    const TextureProperties halfway = texture.now();
    EXPECT_DOUBLE_EQ(dottedTexture.magnitude / 2, halfway.magnitude);
    EXPECT_DOUBLE_EQ(dottedTexture.gain / 2, halfway.gain);

    // The new aim comes at the time of the last frame, so no time has passed and the values must
    // still be the halfway ones.
    texture.aim(dashedTexture, 1050);
    EXPECT_DOUBLE_EQ(halfway.magnitude, texture.now().magnitude) << "no jump at the new aim";
    EXPECT_DOUBLE_EQ(halfway.gain, texture.now().gain);
    EXPECT_FALSE(texture.settled());
    for (double now = 1060; !texture.settled(); now += 10)
        texture.advance(now);
    EXPECT_DOUBLE_EQ(dashedTexture.magnitude, texture.now().magnitude);
    EXPECT_DOUBLE_EQ(dashedTexture.gain, texture.now().gain);
}

TEST(EdgeTexture, theSameAimAgainDoesNotRestartTheBlend)
{
    EdgeTexture texture;
    texture.aim(dashedTexture, 1000);
    for (double now = 1010; now <= 1050; now += 10)
        texture.advance(now);
    // Asked again halfway, at 1050. A blend restarted here from half the gain would reach only
    // three quarters of it by 1100.
    texture.aim(dashedTexture, 1050);
    for (double now = 1060; now <= 1100; now += 10)
        texture.advance(now);
    EXPECT_NEAR(dashedTexture.gain, texture.now().gain, 1e-9) << "the blend went on in 100 ms";
}

} // namespace
