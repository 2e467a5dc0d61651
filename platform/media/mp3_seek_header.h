// "mp3seekheader": the element that ends our MP3 encoding chains. It puts a
// seek header frame in front of the stream's first frame (after an ID3v2
// tag, when the stream starts with one), counts the frames and bytes that
// pass and notes where they lie, and at the end of the stream rewrites the
// header in place (a byte segment back to it) with the frame count, the
// byte count and the table of contents, so that players know the length
// and can seek. The work per frame is constant, whatever the stream's length.
//
// It hands the data on in batches (a buffer list of about 32 KiB, the first
// buffer alone so that a file writer prerolls at once): a thread boundary
// after it is crossed once a batch, not once a frame.
#pragma once

namespace plat::media {

inline constexpr const char* kMp3SeekHeaderElement = "mp3seekheader";

// Makes the element known to GStreamer under that name (once; later calls
// only answer). InitializeGStreamer does it.
bool RegisterMp3SeekHeader();

}  // namespace plat::media
