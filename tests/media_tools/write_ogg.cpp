// Writes an Ogg Vorbis file of a sine tone, for the media tests:
//   write_ogg OUT CHANNELS RATE FRAMES FREQUENCY
// A program of its own because libvorbis (the encoder's decoder half) and
// Tremor export the same names and must not meet in one process.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool WritePages(ogg_stream_state* stream, std::FILE* out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, out) != static_cast<std::size_t>(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, out) != static_cast<std::size_t>(page.body_len))
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  const int channels = std::atoi(argv[2]);
  const long rate = std::atol(argv[3]);
  const long frames = std::atol(argv[4]);
  const double frequency = std::atof(argv[5]);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) return 1;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  bool ok = WritePages(&stream, out, true);

  // Chunks of the tone, then a write of 0 frames that ends the stream.
  const long chunk = 1024;
  for (long done = 0; ok; done += chunk) {
    const long n = done + chunk <= frames ? chunk : frames > done ? frames - done : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        const float value = static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * (done + i) / rate));
        for (int c = 0; c < channels; ++c) buffer[c][i] = value;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        ok = ok && WritePages(&stream, out, false);
      }
    }
    if (n == 0) break;
  }
  ok = ok && WritePages(&stream, out, true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
