/*
 * Turns mono samples into a complete Ogg Vorbis file held in memory. The three header packets go
 * out first, then the samples pass in blocks through analysis, bitrate management and the Ogg
 * stream, whose finished pages are appended to one string. All of these steps share the state in
 * one Encoder, so its setup must succeed before anything else runs.
 */
#include "OggEncoder.hpp"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace contentgen {

namespace {

constexpr int stream_serial = 0x436F7261;
constexpr std::size_t block = 1024;

// Everything the encoder holds, released in one place.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block work;
  ogg_stream_state stream;

  Encoder(int rate, float quality) {
    vorbis_info_init(&info);
    // A constructor that throws never reaches the destructor, so the info is cleared by hand here.
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
      vorbis_info_clear(&info);
      throw std::runtime_error("The Vorbis encoder refuses the settings.");
    }
    vorbis_comment_init(&comment);
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &work);
    ogg_stream_init(&stream, stream_serial);
  }
  // Released in reverse order of setup, since the block refers to the dsp state and that to the
  // info.
  ~Encoder() {
    ogg_stream_clear(&stream);
    vorbis_block_clear(&work);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

void append_page(std::string& bytes, const ogg_page& page) {
  bytes.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
  bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

void write_headers(Encoder& encoder, std::string& bytes) {
  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &header, &comments, &code);
  ogg_stream_packetin(&encoder.stream, &header);
  ogg_stream_packetin(&encoder.stream, &comments);
  ogg_stream_packetin(&encoder.stream, &code);
  // Flushing forces out even a part-filled page, so the audio starts on a fresh one, as Vorbis in
  // Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&encoder.stream, &page) != 0) append_page(bytes, page);
}

// Packets that don't yet fill a page stay in the stream for the next call.
void drain(Encoder& encoder, std::string& bytes) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&encoder.dsp, &encoder.work) == 1) {
    vorbis_analysis(&encoder.work, nullptr);
    vorbis_bitrate_addblock(&encoder.work);
    while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) != 0) {
      ogg_stream_packetin(&encoder.stream, &packet);
      while (ogg_stream_pageout(&encoder.stream, &page) != 0) append_page(bytes, page);
    }
  }
}

}  // namespace

std::string ogg_vorbis_file(const std::vector<std::int16_t>& pcm, int rate, float quality) {
  Encoder encoder(rate, quality);
  std::string bytes;
  write_headers(encoder, bytes);
  // 2500 samples go in as 1024, 1024 and 452.
  for (std::size_t first = 0; first < pcm.size(); first += block) {
    const std::size_t count = std::min(block, pcm.size() - first);
    float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) buffer[0][i] = pcm[first + i] / 32768.0f;
    vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
    drain(encoder, bytes);
  }
  // Zero samples mark the end, so the last drain also gets the closing page out.
  vorbis_analysis_wrote(&encoder.dsp, 0);
  drain(encoder, bytes);
  return bytes;
}

}  // namespace contentgen
