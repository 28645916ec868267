#pragma once

namespace platform {

// The widest vectors this processor computes with. Work done a block of
// bytes at a time keeps a routine for each width and calls the widest.
enum class VectorWidth { sse2, avx2, avx512 };

VectorWidth widest_vectors();

}  // namespace platform
