#pragma once
#include <cstddef>
#include <string>

namespace dy {

// How long an MP3 plays, from its frame headers alone (no decoder): the frames' samples,
// less the encoder's delay and padding when the file carries lame's gapless header, as
// every decoder the game runs on takes them out. Lets the silent audio time clips on
// machines without a decoder, the web build's included. 0 when it is no MP3.
double mp3Seconds(const unsigned char* bytes, size_t size);
double mp3FileSeconds(const std::string& path);

}  // namespace dy
