#pragma once

// The JPEG 2000 codec library "j2k-codec.dll", built into the program over
// OpenJPEG. Its entry points are found by name through the shared-library
// stand-in (shared_library.hpp); these are their types.
namespace platform {

// The codec reads a picture through these, each given the caller's user value.
struct J2KStream {
  int (*seek)(void* user, long offset);  // from the start; 0 on success
  int (*read)(void* buffer, int size, void* user);  // the number of bytes read
  void (*close)(void* user);
};

using J2KGetVersion = int (*)();
// An image handle, null on failure (see the last error).
using J2KOpenCustom = void* (*)(void* user, const J2KStream* stream);
using J2KOpenFile = void* (*)(const char* fileName);
using J2KClose = void (*)(void* image);
// 0 on success.
using J2KGetInfo = int (*)(void* image, int* width, int* height, int* components);
using J2KGetResolutionDimensions = int (*)(void* image, int level, int* width, int* height);
// Decodes into *buffer (*size bytes, rows *pitch bytes apart) as 0xAARRGGBB
// words; the options must ask for 4 bytes a pixel ("bpp=4"). 0 on success.
using J2KDecode = int (*)(void* image, unsigned char** buffer, int* size, const char* options, int* pitch);
using J2KGetLastError = int (*)();
using J2KGetErrorStr = const char* (*)(int code);

// The version the codec reports: the interface of 1.2 (0x120000).
constexpr int kJ2KCodecVersion = 0x120000;

// The codec module's entry point by its exported name ("_J2K_Decode@20", ...).
void* j2k_codec_symbol(const char* name);

}  // namespace platform
