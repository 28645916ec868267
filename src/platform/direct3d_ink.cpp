// Where a texture's texels are not clear, and which pixels of a row read
// clear texels alone.
#include <cmath>
#include <limits>

#include "platform/direct3d_spans.hpp"

namespace platform {

namespace {

using Run = D3DInkRuns::Run;
using Stretch = std::array<int, 2>;

// Draws at one stamp before a texture is read for its runs: a texture the program writes anew for
// every frame (a darkness, a text) is never read, and costs nothing more.
constexpr int kDrawsBeforeReading = 3;
// Texel rows a row of pixels may cross, and repeats of a wrapped texture it may span, to be told apart.
constexpr long kMostTexelRows = 4;
constexpr long kMostRepeats = 8;
// Pixels between two stretches, and texels between two runs, below which they are drawn as one: a
// few clear pixels cost less drawn than told apart.
constexpr int kShortestGap = 8;
// Texels of a texture, one in so many of which must be clear for it to be read: leaving out fewer
// pixels than that costs more than it saves.
constexpr std::int64_t kLeastClearShare = 4;
// Texel coordinates beyond which a row is not told apart.
constexpr double kFarthest = 1 << 24;
// Texels by which the fetch's sample points may lie off these: far more than their rounding.
constexpr double kSlack = 1.0 / 256;
constexpr double kBeyond = std::numeric_limits<double>::infinity();

// The runs from `from` on, in order, those less than `gap` apart joined.
void JoinSorted(std::vector<Run>& runs, std::ptrdiff_t from, int gap) {
  auto kept = runs.begin() + from;
  for (auto run = kept; run != runs.end(); ++run) {
    if (kept != runs.begin() + from && (*run)[0] <= kept[-1][1] + gap)
      kept[-1][1] = std::max(kept[-1][1], (*run)[1]);
    else
      *kept++ = *run;
  }
  runs.erase(kept, runs.end());
}

// The runs of each row, then of each two and three rows on from each row, joined.
void ReadRuns(const D3DSurfaceMemory& texture, D3DInkRuns& ink) {
  D3DInkRuns::Band& rows = ink.bands[0];
  rows.first.assign(1, 0);
  rows.runs.clear();
  const auto width = static_cast<std::int32_t>(texture.width);
  std::int64_t clear = 0, opaque = 0;
  for (std::uint32_t y = 0; y < texture.height; ++y) {
    std::int32_t begin = -1;
    for (std::int32_t x = 0; x <= width; ++x) {
      const std::uint32_t alpha = x < width ? texture.Texel(static_cast<std::uint32_t>(x), y) >> 24 : 0;
      const bool inked = alpha != 0;
      clear += x < width && !inked;
      opaque += alpha == 0xFF;
      if (inked && begin < 0) begin = x;
      if (!inked && begin >= 0) {
        rows.runs.push_back({begin, x});
        begin = -1;
      }
    }
    const auto from = static_cast<std::ptrdiff_t>(rows.first.back());
    JoinSorted(rows.runs, from, kShortestGap);
    rows.first.push_back(static_cast<std::uint32_t>(rows.runs.size()));
  }
  ink.worth_reading = clear * kLeastClearShare >= std::int64_t{width} * texture.height;
  ink.opaque = opaque == std::int64_t{width} * texture.height;
  ink.inked = RECT{width, static_cast<int>(texture.height), 0, 0};
  for (std::uint32_t y = 0; y < texture.height; ++y) {
    if (rows.first[y] == rows.first[y + 1]) continue;
    ink.inked = RECT{std::min<int>(ink.inked.left, rows.runs[rows.first[y]][0]), std::min<int>(ink.inked.top, y),
                     std::max<int>(ink.inked.right, rows.runs[rows.first[y + 1] - 1][1]), static_cast<int>(y) + 1};
  }
  if (ink.inked.right <= ink.inked.left) ink.inked = RECT{};
  std::vector<Run> joined;
  for (std::size_t band = 1; band < ink.bands.size(); ++band) {
    ink.bands[band].first.assign(1, 0);
    ink.bands[band].runs.clear();
    for (std::size_t y = 0; y + band < texture.height; ++y) {
      joined.assign(rows.runs.begin() + rows.first[y], rows.runs.begin() + rows.first[y + band + 1]);
      for (std::size_t k = 1; k <= band; ++k)
        std::inplace_merge(joined.begin(), joined.begin() + (rows.first[y + k] - rows.first[y]),
                           joined.begin() + (rows.first[y + k + 1] - rows.first[y]));
      JoinSorted(joined, 0, kShortestGap);
      ink.bands[band].runs.insert(ink.bands[band].runs.end(), joined.begin(), joined.end());
      ink.bands[band].first.push_back(static_cast<std::uint32_t>(ink.bands[band].runs.size()));
    }
  }
  ink.read = true;
}

long Wrapped(long i, long size) {
  const long m = i % size;
  return m < 0 ? m + size : m;
}

// The stretches of a row: each run's pixels taken in as they come, in the order of the row.
class RowStretches {
 public:
  RowStretches(std::vector<Stretch>& out, double p0, double dp, int n)
      : out_(out), p0_(p0), still_(std::fabs(dp) * n < kSlack), per_(still_ ? 0 : 1 / dp), n_(n) {
    out_.clear();
  }

  // The pixels whose sample point lies in [low, high), a pixel more on each side.
  void Add(double low, double high) {
    double first = 0, end = n_;
    if (still_) {
      if (!(p0_ >= low && p0_ < high)) return;
    } else {
      const double a = (low - p0_) * per_, b = (high - p0_) * per_;
      first = std::max(first, std::floor(std::min(a, b)) - 1);
      end = std::min(end, std::ceil(std::max(a, b)) + 1);
    }
    if (!(first < end)) return;
    const Stretch stretch{static_cast<int>(first), static_cast<int>(end)};
    if (!out_.empty() && stretch[0] <= out_.back()[1] + kShortestGap)
      out_.back()[1] = std::max(out_.back()[1], stretch[1]);
    else
      out_.push_back(stretch);
  }

 private:
  std::vector<Stretch>& out_;
  double p0_;
  bool still_;  // the sample point moves less than the slack along the row
  double per_;  // pixels a texel
  int n_;
};

}  // namespace

bool D3DClearTexelsLeavePixels(const D3DDrawStates& states) {
  const auto& stage = states.stage[0];
  const auto& render = states.render;
  const auto texture = [](std::uint32_t argument) { return argument == D3DTA_TEXTURE; };
  bool alphaOfTexture = false;  // the pixel's alpha is 0 where its texel's is
  switch (stage[D3DTSS_ALPHAOP]) {
    case D3DTOP_SELECTARG1: alphaOfTexture = texture(stage[D3DTSS_ALPHAARG1]); break;
    case D3DTOP_SELECTARG2: alphaOfTexture = texture(stage[D3DTSS_ALPHAARG2]); break;
    case D3DTOP_MODULATE:
      alphaOfTexture = texture(stage[D3DTSS_ALPHAARG1]) || texture(stage[D3DTSS_ALPHAARG2]);
      break;
    default: break;
  }
  if (states.textures[0] == nullptr || stage[D3DTSS_COLOROP] == D3DTOP_DISABLE ||
      states.stage[1][D3DTSS_COLOROP] != D3DTOP_DISABLE || !alphaOfTexture)
    return false;
  const bool dropped = render[D3DRS_ALPHATESTENABLE] != 0 &&
                       !D3DPasses(render[D3DRS_ALPHAFUNC], 0, static_cast<int>(render[D3DRS_ALPHAREF] & 0xFF));
  const bool weighed = render[D3DRS_ALPHABLENDENABLE] != 0 && render[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
                       (render[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA || render[D3DRS_DESTBLEND] == D3DBLEND_ONE);
  return dropped || weighed;
}

bool D3DTextureOpaque(const D3DSurfaceMemory& texture) {
  return texture.ink && texture.ink->read && texture.ink->stamp == texture.stamp && texture.ink->opaque;
}

const D3DInkRuns* D3DInkOf(const D3DSurfaceMemory& texture) {
  if (!texture.ink) texture.ink = std::make_shared<D3DInkRuns>();
  D3DInkRuns& ink = *texture.ink;
  if (ink.stamp != texture.stamp) {
    ink.stamp = texture.stamp;
    ink.draws = 0;
    ink.read = false;
  }
  if (!ink.read && ++ink.draws >= kDrawsBeforeReading) ReadRuns(texture, ink);
  // A texture without clear texels (a background), or with few, has little to leave out.
  return ink.read && ink.worth_reading ? &ink : nullptr;
}

const std::vector<Stretch>* D3DInkRows::Stretches(double u, double du, double v, double dv, int n) {
  // A filtered pixel mixes the texels from the one its sample point, half a texel back, lies in to the
  // next one on along each axis; a nearest one reads the texel its point lies in.
  const double back = reading_.linear ? 0.5 : 0.0;
  const int reach = reading_.linear ? 1 : 0;
  const double p0 = u - back, q0 = v - back, pEnd = p0 + du * (n - 1), qEnd = q0 + dv * (n - 1);
  if (!(std::fabs(p0) < kFarthest && std::fabs(pEnd) < kFarthest && std::fabs(q0) < kFarthest &&
        std::fabs(qEnd) < kFarthest))
    return nullptr;
  const long top = D3DFloor(std::min(q0, qEnd) - kSlack), bottom = D3DFloor(std::max(q0, qEnd) + kSlack) + reach;
  if (bottom - top >= kMostTexelRows) return nullptr;
  const long height = texture_.height;
  // The columns read: those of the band of texel rows the row crosses, as kept; else the rows' runs joined.
  const std::size_t band = static_cast<std::size_t>(bottom - top);
  if (band < ink_.bands.size() && top >= 0 && bottom < height) {
    const D3DInkRuns::Band& runs = ink_.bands[band];
    const auto row = static_cast<std::size_t>(top);
    Work(runs.runs.data() + runs.first[row], runs.first[row + 1] - runs.first[row], p0, pEnd, du, n);
    return &stretches_;
  }
  const D3DInkRuns::Band& rows = ink_.bands[0];
  joined_.clear();
  for (long y = top; y <= bottom; ++y) {
    const auto row = static_cast<std::size_t>(reading_.wrap_v ? Wrapped(y, height) : std::clamp(y, 0L, height - 1));
    const auto before = static_cast<std::ptrdiff_t>(joined_.size());
    joined_.insert(joined_.end(), rows.runs.begin() + rows.first[row], rows.runs.begin() + rows.first[row + 1]);
    std::inplace_merge(joined_.begin(), joined_.begin() + before, joined_.end());
  }
  JoinSorted(joined_, 0, kShortestGap);
  Work(joined_.data(), static_cast<long>(joined_.size()), p0, pEnd, du, n);
  return &stretches_;
}

void D3DInkRows::Work(const Run* runs, long count, double p0, double pEnd, double du, int n) {
  // The same runs at the same texel columns: the last row's stretches stand.
  if (p0 == p0_ && du == du_ && n == n_ && static_cast<std::size_t>(count) == runs_.size() &&
      std::equal(runs, runs + count, runs_.begin()))
    return;
  runs_.assign(runs, runs + count);
  p0_ = p0;
  du_ = du;
  n_ = n;
  const long width = texture_.width;
  const int reach = reading_.linear ? 1 : 0;
  long firstRepeat = 0, lastRepeat = 0;
  if (reading_.wrap_u && count > 0) {
    firstRepeat = D3DFloor(std::min(p0, pEnd) / static_cast<double>(width)) - 1;
    lastRepeat = D3DFloor(std::max(p0, pEnd) / static_cast<double>(width)) + 1;
  }
  RowStretches found(stretches_, p0, du, n);
  if (lastRepeat - firstRepeat > kMostRepeats) {  // too many repeats to tell apart: all of the row
    found.Add(-kBeyond, kBeyond);
    return;
  }
  // Of each repeat, the runs the row's sample points come near (found by halving), taken in the order
  // the row meets them: backwards along a row that runs backwards.
  const bool backwards = du < 0;
  // A clamped texture reads its edge's columns beyond its edges.
  auto columnOf = [&](double p) { return reading_.wrap_u ? p : std::clamp(p, 0.0, static_cast<double>(width - 1)); };
  const double lowest = columnOf(std::min(p0, pEnd)), highest = columnOf(std::max(p0, pEnd));
  for (long r = 0; r <= lastRepeat - firstRepeat; ++r) {
    const long repeat = backwards ? lastRepeat - r : firstRepeat + r;
    const double at = static_cast<double>(repeat * width);
    // Runs that end past the columns the lowest point reads, and begin at or before the highest's.
    const Run* from = std::upper_bound(runs, runs + count, lowest - at - 1,
                                       [](double column, const Run& run) { return column < run[1]; });
    const Run* to = std::upper_bound(from, runs + count, highest - at + 1,
                                     [](double column, const Run& run) { return column < run[0]; });
    for (long k = 0; k < to - from; ++k) {
      const auto [begin, end] = backwards ? to[-1 - k] : from[k];
      // Columns begin to end − 1 are read by the points from begin − reach on; a clamped texture reads
      // its edge's texels beyond the edge.
      const double low = !reading_.wrap_u && begin == 0 ? -kBeyond : at + begin - reach - kSlack;
      const double high = !reading_.wrap_u && end == width ? kBeyond : at + end + kSlack;
      found.Add(low, high);
    }
  }
}

}  // namespace platform
