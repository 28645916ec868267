/*
 * Asks the processor once which vectors it supports and keeps the answer, sse2 being the fallback.
 */
#include "platform/processor.hpp"

namespace platform {

VectorWidth widest_vectors() {
  static const VectorWidth widest = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw")) return VectorWidth::avx512;
    return __builtin_cpu_supports("avx2") ? VectorWidth::avx2 : VectorWidth::sse2;
  }();
  return widest;
}

}  // namespace platform
