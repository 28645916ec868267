/*
 * Implements a Direct3D 8 style device in software: it validates calls, keeps the bound state,
 * rasterises draws into memory surfaces and shows the first back buffer in a window. State
 * setters, scene calls, clears, draws, presents and resets are written to a journal with their
 * result, failed ones included. The journal has compact notes in rings, which D3DReadJournal turns
 * into full entries on demand. A draw passes its checks, is copied into a note together with its
 * vertices, and is then rasterised from that copy. D3DMakeFrameState has to run before anything
 * that needs a render target, and the device's public methods hold one common lock.
 */
#include <algorithm>
#include <cstring>

#include "platform/direct3d.hpp"
#include "platform/direct3d_state.hpp"
#include "platform/direct_draw_screen.hpp"

namespace platform {

namespace {

using RC = D3DReferenceCount;

constexpr std::uint32_t kMaxBackBuffers = 3;
// Bounds the sides of back buffers, render targets and image surfaces before memory is sized from
// them. Textures are held to the driver settings' own limits in MakeTexture instead.
constexpr std::uint32_t kMaxSurfaceSide = 8192;
// CheckDraw refuses more than this, which also keeps the vertex counts within 32 bits: a list of
// 0xFFFFF triangles needs 3,145,725 vertices.
constexpr std::uint32_t kMaxPrimitives = 0xFFFFF;  // as the caps say

// Formats accepted for textures and for image surfaces. Anything else is refused at creation, so
// the pixel code meets just these six.
bool TextureFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return true;
    default: return false;
  }
}

// The narrower set for anything drawn into: back buffers, render targets and render target
// textures. Both formats take four bytes a pixel.
bool RenderTargetFormat(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

// Bytes one vertex of this format takes, and so the least stride a draw may use. A transformed,
// coloured vertex with one texture set takes 16 + 4 + 8 = 28. Texture sets count as two floats
// each. The sizes and their order must stay in step with the offsets D3DDecodeVertex walks.
std::uint32_t VertexSize(std::uint32_t fvf) {
  std::uint32_t size = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: size = 12; break;
    case D3DFVF_XYZRHW: size = 16; break;
    // The blended positions follow XYZRHW in steps of two, each step adding one 4-byte weight to
    // the 12 bytes of x, y and z. XYZB1 is 6 and XYZRHW is 4, so (6 - 4) / 2 gives one weight and
    // 16 bytes.
    default: size = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2); break;
  }
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  return size + 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}

// Vertices a draw reads for its primitive count. Five triangles take 15 vertices as a list but 7
// as a strip or fan, where each triangle after the first adds one. An unknown type returns false
// and leaves the count untouched.
bool VertexCount(D3DPRIMITIVETYPE type, std::uint32_t primitives, std::uint32_t& vertices) {
  switch (type) {
    case D3DPT_POINTLIST: vertices = primitives; return true;
    case D3DPT_LINELIST: vertices = primitives * 2; return true;
    case D3DPT_LINESTRIP: vertices = primitives + 1; return true;
    case D3DPT_TRIANGLELIST: vertices = primitives * 3; return true;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: vertices = primitives + 2; return true;
    default: return false;
  }
}

// Copied with memcpy because vertex bytes come from the application with any stride, so a float
// need not be aligned, and a cast pointer would break the aliasing rules.
float ReadFloat(const std::uint8_t* at) {
  float value;
  std::memcpy(&value, at, 4);
  return value;
}

std::uint32_t ReadWord(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

}  // namespace

// Walks the vertex in the fixed order of the format: position, weights, normal, point size,
// diffuse, specular, texture sets. With XYZRHW, diffuse and one texture set, the colour is read at
// byte 16 and tu at byte 20. The caller must supply at least VertexSize bytes, which CheckDraw
// secures through the stride. Weights, normal and point size are stepped over, not kept.
D3DJournalVertex D3DDecodeVertex(const std::uint8_t* at, std::uint32_t fvf) {
  D3DJournalVertex vertex;
  vertex.x = ReadFloat(at);
  vertex.y = ReadFloat(at + 4);
  vertex.z = ReadFloat(at + 8);
  at += 12;
  const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZRHW) {
    vertex.rhw = ReadFloat(at);
    at += 4;
  } else if (position > D3DFVF_XYZRHW) {
    at += 4 * ((position - D3DFVF_XYZRHW) / 2);  // blend weights
  }
  if (fvf & D3DFVF_NORMAL) at += 12;
  if (fvf & D3DFVF_PSIZE) at += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    vertex.diffuse = ReadWord(at);
    at += 4;
  } else {
    vertex.diffuse = 0xFFFFFFFFu;  // what the device takes for a vertex without colour
  }
  if (fvf & D3DFVF_SPECULAR) {
    vertex.specular = ReadWord(at);
    at += 4;
  }
  // Sets past the second are ignored. They come last in the vertex, so nothing after them needs
  // their size.
  const std::uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (sets >= 1) {
    vertex.tu = ReadFloat(at);
    vertex.tv = ReadFloat(at + 4);
  }
  if (sets >= 2) {
    vertex.tu2 = ReadFloat(at + 8);
    vertex.tv2 = ReadFloat(at + 12);
  }
  return vertex;
}

namespace {

// The state a device starts from, and returns to on each Reset through D3DMakeFrameState. The
// viewport is left to the caller, since it depends on the size of the render target.
D3DDrawStates DefaultStates() {
  D3DDrawStates states;
  std::array<std::uint32_t, kD3DRenderStateCount>& rs = states.render;
  // Depth testing starts off, in line with a device that has no depth buffer and refuses depth
  // clears.
  rs[D3DRS_ZENABLE] = 0;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = 1;
  rs[D3DRS_LASTPIXEL] = 1;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  // Render states are stored as 32-bit words, so float values go in as their bit pattern.
  rs[D3DRS_FOGDENSITY] = 0x3F800000u;  // 1.0
  rs[D3DRS_FOGEND] = 0x3F800000u;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_CLIPPING] = 1;
  rs[D3DRS_LIGHTING] = 1;
  rs[D3DRS_COLORVERTEX] = 1;
  for (std::uint32_t stage = 0; stage < kD3DStageCount; ++stage) {
    std::array<std::uint32_t, kD3DStageStateCount>& ss = states.stage[stage];
    // Stage 0 modulates texture and current colour. The other stages start disabled, and the first
    // disabled stage ends the blending chain, so a fresh device uses one texture.
    ss[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ss[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ss[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ss[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ss[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ss[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage reads the texture coordinate set with its own number until told otherwise.
    ss[D3DTSS_TEXCOORDINDEX] = stage;
    ss[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    ss[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    ss[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    ss[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    ss[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    ss[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
  }
  return states;
}

// Past its limit the journal drops its older half: the entries read first, then the notes.
bool CarriesDraw(D3DCall call) { return call == D3DCall::DrawPrimitive || call == D3DCall::DrawPrimitiveUP; }

// Drops the oldest notes with what they carry.
void DropOldestNotes(D3DJournalNotes& notes, std::size_t n) {
  // Clamped, so asking for more notes than there are empties the rings.
  n = std::min(n, notes.calls.size());
  // Matrices, viewports and draws sit in rings of their own without a link back to their call.
  // What the dropped calls carried is counted first, then as many are dropped from each ring. If
  // the counts differed, every later note would be paired with another call's data.
  std::size_t matrices = 0, viewports = 0, draws = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const D3DCall call = notes.calls[i].call;
    matrices += call == D3DCall::SetTransform ? 1 : 0;
    viewports += call == D3DCall::SetViewport ? 1 : 0;
    draws += CarriesDraw(call) ? 1 : 0;
  }
  notes.calls.DropOldest(n);
  notes.matrices.DropOldest(matrices);
  notes.viewports.DropOldest(viewports);
  notes.draws.DropOldest(draws);
}

// Makes room before a new note once entries and notes together reach the limit. With a limit of
// 1000, 300 entries already read and 700 notes, it drops the 300 entries and then 500 - 300 = 200
// notes. Entries go first because they are older than any note still in the rings.
void DropOlderHalf(D3DDeviceState& device) {
  // At least 2, so that half the limit is at least one and a full journal does shrink.
  const std::size_t limit = std::max<std::size_t>(direct3d_driver().journal_limit, 2);
  std::vector<D3DJournalEntry>& journal = device.journal;
  if (journal.size() + device.notes.calls.size() < limit) return;
  const std::size_t read = std::min(limit / 2, journal.size());
  journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(read));
  DropOldestNotes(device.notes, limit / 2 - read);
}

// The most vertex memory a slot of the draws' ring keeps for its next draw: a
// quad's or a clipped fan's. A larger draw's goes with it; kept, every slot
// would come to hold the largest draw it ever saw, thousands of times over.
constexpr std::size_t kKeptDrawBytes = 512;

// A slot of a draw's ring made fresh.
void ResetDraw(D3DDrawNote& draw) {
  // The buffer is taken out before the note is overwritten, otherwise the assignment would discard
  // it. Four vertices of 28 bytes need 112 bytes, so their buffer is emptied and kept for the next
  // draw. One of 8400 bytes is freed on return.
  std::vector<std::uint8_t> bytes = std::move(draw.bytes);
  draw = D3DDrawNote{};
  if (bytes.capacity() > kKeptDrawBytes) return;
  bytes.clear();
  draw.bytes = std::move(bytes);
}

// Adds the note for one call, plus the slot in the matrix, viewport or draw ring that its kind
// carries. The slot is pushed for failed calls too, because DropOldestNotes and Expand pair calls
// and slots purely by kind and order. The caller fills in the remaining fields through the
// returned reference, before anything else is recorded.
D3DJournalNote& Record(D3DDeviceState& device, D3DCall call, HRESULT result) {
  DropOlderHalf(device);
  D3DJournalNotes& notes = device.notes;
  D3DJournalNote& note = notes.calls.Push();
  // The slot is overwritten whole, so fields a caller leaves unset do not show values of an
  // earlier call.
  note = D3DJournalNote{};
  note.call = call;
  note.result = result;
  if (call == D3DCall::SetTransform) notes.matrices.Push() = D3DMATRIX{};
  if (call == D3DCall::SetViewport) notes.viewports.Push() = D3DVIEWPORT8{};
  if (CarriesDraw(call)) ResetDraw(notes.draws.Push());
  return note;
}

// The four rings are emptied together; clearing one alone would break the pairing between calls
// and what they carry.
void ClearNotes(D3DJournalNotes& notes) {
  notes.calls.Clear();
  notes.matrices.Clear();
  notes.viewports.Clear();
  notes.draws.Clear();
}

// The entry of a note and what it carries, taken from the rings' cursors in call order.
struct NoteCursors {
  std::size_t matrix = 0, viewport = 0, draw = 0;
};

// Builds the full journal entry of one note. It moves the matching cursor forward for kinds that
// carry data, so notes must be passed oldest first, without gaps, with the same cursors.
D3DJournalEntry Expand(const D3DJournalNotes& notes, const D3DJournalNote& note, NoteCursors& at) {
  D3DJournalEntry entry;
  static_cast<D3DCallFields&>(entry) = note;
  if (note.call == D3DCall::SetTransform) entry.matrix = notes.matrices[at.matrix++];
  if (note.call == D3DCall::SetViewport) entry.viewport = notes.viewports[at.viewport++];
  if (!CarriesDraw(note.call)) return entry;
  const D3DDrawNote& from = notes.draws[at.draw++];
  D3DDrawRecord& draw = entry.draw;
  static_cast<D3DDrawCall&>(draw) = from;
  // Just draws that passed their checks have a state snapshot. A refused draw ends here with its
  // type and counts but without vertices, since none were copied.
  if (from.states == nullptr) return entry;
  // Vertices are decoded here and not when the draw is made, so drawing pays for a byte copy alone
  // and the decoding falls on whoever reads the journal.
  draw.vertices.reserve(from.vertex_count);
  for (std::uint32_t i = 0; i < from.vertex_count; ++i)
    draw.vertices.push_back(D3DDecodeVertex(from.bytes.data() + static_cast<std::size_t>(i) * from.stride, from.fvf));
  draw.render_states = from.states->render;
  draw.stage_states = from.states->stage;
  return entry;
}

// The states of stages 0 and 1 and the render states, shared with the last draw's while they are the same.
std::shared_ptr<const D3DStateSnapshot> Snapshot(D3DDeviceState& device) {
  const D3DDrawStates& states = device.states;
  const std::shared_ptr<const D3DStateSnapshot>& last = device.snapshot;
  // Compared by value, so setting a state and putting it back before the next draw still shares
  // the old snapshot.
  if (last == nullptr || last->render != states.render || last->stage[0] != states.stage[0] ||
      last->stage[1] != states.stage[1]) {
    // A new snapshot is made instead of changing the last one, because earlier draw notes still
    // point to it and must keep the states they were drawn with.
    auto made = std::make_shared<D3DStateSnapshot>();
    made->render = states.render;
    made->stage = {states.stage[0], states.stage[1]};
    device.snapshot = std::move(made);
  }
  return device.snapshot;
}

// Needs a bound render target. UnbindAll leaves none, so D3DMakeFrameState binds the first back
// buffer before it calls this.
D3DSurfaceMemory& TargetMemory(D3DDeviceState& device) { return RC::Memory(device.render_target); }

D3DVIEWPORT8 WholeViewport(const D3DSurfaceMemory& target) {
  D3DVIEWPORT8 viewport;
  viewport.Width = target.width;
  viewport.Height = target.height;
  return viewport;
}

// The new surface is held before the old one is let go. In the other order, setting the surface
// that is already bound could drop its last hold while it is still needed. Null is accepted and
// leaves the device without a target.
void SetRenderTargetHeld(D3DDeviceState& device, IDirect3DSurface8* surface) {
  RC::HoldSurface(surface);
  RC::UnholdSurface(device.render_target);
  device.render_target = surface;
}

// Lets go of every texture, the vertex stream and the render target. It runs ahead of deleting the
// back buffers, since the target may be one of them.
void UnbindAll(D3DDeviceState& device) {
  for (IDirect3DTexture8*& texture : device.textures) {
    RC::Unhold(texture);
    texture = nullptr;
  }
  RC::Unhold(device.stream);
  device.stream = nullptr;
  device.stream_stride = 0;
  SetRenderTargetHeld(device, nullptr);
}

// Fills the pixels from left and top up to, but not including, right and bottom. The bounds are
// pixels of the surface itself, so Clear limits them to the viewport and the target first.
void FillRect(D3DSurfaceMemory& memory, int left, int top, int right, int bottom, D3DCOLOR color) {
  const std::uint32_t bytes = D3DBytesPerPixel(memory.format);
  if (bytes == 4) {  // one word, written row by row
    std::uint32_t word;
    // The colour is converted once by the same routine the slow path uses, so both paths store
    // identical pixels.
    D3DWritePixel(reinterpret_cast<std::uint8_t*>(&word), memory.format, color);
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(memory.Row(static_cast<std::uint32_t>(y)));
      std::fill(row + left, row + right, word);
    }
    return;
  }
  // Smaller pixels are converted and written one at a time, stepping by the size of the format.
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* at = memory.Row(static_cast<std::uint32_t>(y)) + static_cast<std::ptrdiff_t>(left) * bytes;
    for (int x = left; x < right; ++x, at += bytes) D3DWritePixel(at, memory.format, color);
  }
}

}  // namespace

// Rebuilds all that a reset replaces: bindings, back buffers, states, transforms, vertex format
// and the open scene. It relies on parameters that D3DCompleteParameters accepted, above all on at
// least one back buffer, and on device.self, which the constructor sets. The journal is left as it
// is.
void D3DMakeFrameState(D3DDeviceState& device) {
  // Bindings go first, because the render target may still hold one of the back buffers deleted
  // next.
  UnbindAll(device);
  for (IDirect3DSurface8* surface : device.back_buffers) RC::DeleteBackBuffer(surface);
  device.back_buffers.clear();
  const D3DPRESENT_PARAMETERS& p = device.parameters;
  for (std::uint32_t i = 0; i < p.BackBufferCount; ++i) {
    auto memory =
        D3DNewSurfaceMemory(p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat, D3DUSAGE_RENDERTARGET,
                            D3DPOOL_DEFAULT, D3DRTYPE_SURFACE, (p.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0);
    device.back_buffers.push_back(RC::NewBackBuffer(std::move(memory), device.self));
  }
  // The target is bound before the viewport is set, as the viewport takes its size from it.
  SetRenderTargetHeld(device, device.back_buffers.front());
  device.states = DefaultStates();
  device.states.viewport = WholeViewport(TargetMemory(device));
  device.transforms.clear();
  device.fvf = 0;
  device.scene_open = false;
}

// Moves the pending notes into the journal as full entries and returns the whole journal, older
// entries first. The result refers to the device's own list, which the next recorded call may
// shorten.
const std::vector<D3DJournalEntry>& D3DReadJournal(D3DDeviceState& device) {
  D3DJournalNotes& notes = device.notes;
  NoteCursors at;
  for (std::size_t i = 0; i < notes.calls.size(); ++i) device.journal.push_back(Expand(notes, notes.calls[i], at));
  // The notes now exist as entries; left in place, a second read would append them again.
  ClearNotes(notes);
  return device.journal;
}

void D3DClearJournal(D3DDeviceState& device) {
  device.journal.clear();
  ClearNotes(device.notes);
}

// Adds up the capacity of the buffers and not the bytes in use, so memory kept for coming draws is
// counted too.
std::size_t D3DJournalVertexMemory(const D3DDeviceState& device) {
  std::size_t bytes = 0;
  for (const D3DDrawNote& draw : device.notes.draws.Slots()) bytes += draw.bytes.capacity();
  return bytes;
}

// Fills in what the application left open and tells whether a device can be made from the result.
// Fields may already have been changed when it returns false, so Reset passes a copy and writes it
// back on success.
bool D3DCompleteParameters(D3DPRESENT_PARAMETERS& p, WindowHandle focus) {
  const Direct3DDriverSettings& settings = direct3d_driver();
  if (p.hDeviceWindow == nullptr) p.hDeviceWindow = focus;
  if (p.hDeviceWindow == nullptr) return false;
  // Zero asks for one back buffer. This comes before the checks below, so the copying swap
  // effects, which allow exactly one, accept zero as well.
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  if (p.BackBufferCount > kMaxBackBuffers) return false;
  if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) return false;
  if ((p.SwapEffect == D3DSWAPEFFECT_COPY || p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC) && p.BackBufferCount != 1)
    return false;
  if (p.MultiSampleType != D3DMULTISAMPLE_NONE) return false;
  // A windowed device must use the display's format, and UNKNOWN takes it over. Full screen gets
  // no such help: an unknown format or a zero side fails the final check.
  if (p.Windowed != 0) {
    if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = settings.display_mode.Format;
    if (p.BackBufferFormat != settings.display_mode.Format) return false;
    // Just the side that is zero is taken from the window. With a client area of 640 by 480, a
    // request of 320 by 0 becomes 320 by 480. An empty client area leaves a zero, which the last
    // check refuses.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
      ScreenRect client;
      if (!client_rect(p.hDeviceWindow, client)) return false;
      if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<std::uint32_t>(client.right - client.left);
      if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<std::uint32_t>(client.bottom - client.top);
    }
  }
  return RenderTargetFormat(p.BackBufferFormat) && p.BackBufferWidth > 0 && p.BackBufferHeight > 0 &&
         p.BackBufferWidth <= kMaxSurfaceSide && p.BackBufferHeight <= kMaxSurfaceSide;
}

// ---------------------------------------------------------------------------
// The device

namespace {

// The journal's record of a draw.
const D3DDrawNote& RecordDraw(D3DDeviceState& device, D3DCall call, D3DPRIMITIVETYPE type, std::uint32_t primitives,
                              std::uint32_t start, std::uint32_t count, const std::uint8_t* bytes,
                              std::uint32_t stride) {
  // Record has just pushed a draw slot for this call, so the newest draw is the one to fill.
  Record(device, call, D3D_OK);
  D3DDrawNote& draw = device.notes.draws.Newest();
  draw.type = type;
  draw.primitive_count = primitives;
  draw.start_vertex = start;
  draw.vertex_count = count;
  draw.fvf = device.fvf;
  draw.stride = stride;
  // The vertices are copied, so the application may change its buffer or memory after the call
  // without altering the journal or the rasterising that follows. Six vertices with a stride of 28
  // take 168 bytes.
  draw.bytes.assign(bytes, bytes + static_cast<std::size_t>(count) * stride);
  draw.textures = {device.textures[0], device.textures[1]};
  // A snapshot also marks the draw as accepted, which Expand relies on.
  draw.states = Snapshot(device);
  return draw;
}

// Draws from the note's copy of the vertices with the device's current states, so it must follow
// RecordDraw before any state changes. On a lost device the draw is still in the journal and still
// reports success.
void Rasterise(D3DDeviceState& device, const D3DDrawNote& draw) {
  if (device.cooperation != Cooperation::ok) return;  // a lost device draws nothing
  D3DDrawStates& states = device.states;
  for (std::size_t stage = 0; stage < states.textures.size(); ++stage) {
    IDirect3DTexture8* texture = device.textures[stage];
    // The memory of each bound texture's largest level is looked up anew for every draw. The bare
    // pointers stay valid because the device holds the textures while they are bound.
    states.textures[stage] = texture != nullptr ? RC::State(texture).levels.front().get() : nullptr;
  }
  D3DSurfaceMemory& target = TargetMemory(device);
  // A draw the scene holds back must not be rasterised here as well, or it would be blended twice.
  if (D3DSceneHoldsBack(device, target, states, draw.type, draw.fvf, draw.bytes.data(), draw.stride,
                        draw.vertex_count))
    return;
  D3DRasterise(target, states, draw.type, draw.fvf, draw.bytes.data(), draw.stride, draw.vertex_count);
}

// What every draw must have: an open scene, a vertex format that fits the stride, a known type.
HRESULT CheckDraw(const D3DDeviceState& device, D3DPRIMITIVETYPE type, std::uint32_t primitives, std::uint32_t stride,
                  std::uint32_t& count) {
  // A vertex format of zero means none has been set. Testing it here means VertexSize below gets a
  // format that SetVertexShader accepted.
  if (!device.scene_open || device.fvf == 0 || primitives == 0 || primitives > kMaxPrimitives)
    return D3DERR_INVALIDCALL;
  if (!VertexCount(type, primitives, count) || stride < VertexSize(device.fvf)) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// Checks the request in full, then builds the texture with memory for each level. The output
// pointer is written on success alone; CreateTexture has set it to null beforehand.
HRESULT MakeTexture(D3DDeviceState& device, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                    std::uint32_t usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  const Direct3DDriverSettings& settings = direct3d_driver();
  const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
  const bool dynamic = (usage & D3DUSAGE_DYNAMIC) != 0;
  if (width == 0 || height == 0 || width > settings.max_texture_width || height > settings.max_texture_height)
    return D3DERR_INVALIDCALL;
  const std::uint32_t longer = std::max(width, height), shorter = std::min(width, height);
  // A ratio limit of zero means no limit.
  if (settings.max_texture_aspect_ratio != 0 && longer / shorter > settings.max_texture_aspect_ratio)
    return D3DERR_INVALIDCALL;
  // Pools are compared by number, so this lets through the default, managed and system memory
  // pools and refuses scratch.
  if (!TextureFormat(format) || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  // A render target must live in the default pool, have a format that can be drawn into and not be
  // dynamic.
  if (renderTarget && (pool != D3DPOOL_DEFAULT || !RenderTargetFormat(format) || dynamic)) return D3DERR_INVALIDCALL;
  if (dynamic && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  // Counts the levels down to a single pixel along the longer side. A texture of 256 by 64 gives
  // 9, as 256 shifted by 8 is 1 and by 9 is 0.
  std::uint32_t chain = 1;
  while ((longer >> chain) > 0) ++chain;
  // Zero asks for the full chain. A number beyond the chain is turned into zero, which the next
  // line refuses.
  if (levels == 0 || levels > chain) levels = levels == 0 ? chain : 0;
  if (levels == 0) return D3DERR_INVALIDCALL;
  if (D3DFailsNow(direct3d_driver().fail_texture_creation)) return D3DERR_OUTOFVIDEOMEMORY;
  auto state = std::make_shared<D3DTextureState>();
  state->device = &device;
  state->usage = usage;
  state->pool = pool;
  state->format = format;
  // Default pool textures can be locked when they are dynamic, and render targets not at all.
  const bool lockable = !renderTarget && (pool != D3DPOOL_DEFAULT || dynamic);
  // Each level halves both sides but stops at 1. Level 7 of a 256 by 64 texture is 2 by 1, where
  // the plain shift would give a height of 0.
  for (std::uint32_t level = 0; level < levels; ++level)
    state->levels.push_back(D3DNewSurfaceMemory(std::max(width >> level, 1u), std::max(height >> level, 1u), format,
                                                usage, pool, D3DRTYPE_TEXTURE, lockable));
  *texture = RC::Adopt(RC::Make(std::move(state)));
  return D3D_OK;
}

// Common end of CreateRenderTarget and CreateImageSurface, which have checked the arguments. A
// failure leaves the output at the null they stored.
HRESULT MakeSurface(D3DDeviceState& device, std::shared_ptr<D3DSurfaceMemory> memory, IDirect3DSurface8** surface) {
  if (D3DFailsNow(direct3d_driver().fail_surface_creation)) return D3DERR_OUTOFVIDEOMEMORY;
  memory->device = &device;
  *surface = RC::Adopt(RC::MakeSurface(std::move(memory)));
  return D3D_OK;
}

// Objects in the default pool do not survive a reset, so Reset fails while the application still
// has a reference to one. Managed and system memory objects do not stand in its way.
template <class Object>
bool DefaultPoolHeld(const std::vector<Object*>& objects) {
  return std::any_of(objects.begin(), objects.end(),
                     [](const Object* o) { return RC::Pool(o) == D3DPOOL_DEFAULT && RC::References(o) > 0; });
}

// Copies one rectangle so that its top left corner lands on the given point. From 10,10 to 20,30
// placed at 5,5 it fills 5,5 to 15,25. Both rectangles are checked before anything is written, so
// false means this rectangle changed nothing. The formats must match, as the source's pixel size
// serves for both surfaces.
bool CopyRect(const D3DSurfaceMemory& from, const RECT& rect, D3DSurfaceMemory& to, POINT at) {
  if (!D3DInside(rect, from)) return false;
  const RECT placed{at.x, at.y, at.x + rect.right - rect.left, at.y + rect.bottom - rect.top};
  if (!D3DInside(placed, to)) return false;
  const std::uint32_t bytes = D3DBytesPerPixel(from.format);
  const std::size_t rowBytes = static_cast<std::size_t>(rect.right - rect.left) * bytes;
  std::vector<std::uint8_t> rows;  // a surface copied onto itself reads from a copy
  // All rows are gathered before the first is written. Copying row by row would overwrite source
  // rows not yet read when the rectangles overlap on one surface.
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint8_t* in = from.Row(static_cast<std::uint32_t>(y)) + static_cast<std::ptrdiff_t>(rect.left) * bytes;
    rows.insert(rows.end(), in, in + rowBytes);
  }
  for (int y = 0; y < rect.bottom - rect.top; ++y)
    std::memcpy(to.Row(static_cast<std::uint32_t>(placed.top + y)) + static_cast<std::ptrdiff_t>(placed.left) * bytes,
                rows.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  return true;
}

// The back buffer shown in the window that showed it last by what changed since: nothing is read where
// nothing changed, only the region scenes rasterised where nothing else wrote it; false where it must be
// read whole.
bool ShowChanges(D3DDeviceState& device, const D3DSurfaceMemory& back, WindowHandle window) {
  const int width = static_cast<int>(back.width), height = static_cast<int>(back.height);
  // An equal stamp means the back buffer has not been written since it was last shown, so no
  // pixels are read.
  if (back.stamp == device.shown_stamp) return show_again_in_window(window, width, height);
  const std::vector<RECT>* changes = D3DSceneChangesSince(device.scenes, device.shown_stamp, back.stamp);
  // A null list means the difference between the two stamps is not known, and the caller then
  // shows the whole picture.
  return changes != nullptr &&
         show_changes_in_window(window, width, height, *changes, [&](const RECT& rect, std::uint32_t* argb, int pitch) {
           D3DReadPicture(back, nullptr, argb, pitch, &rect);
         });
}

}  // namespace

// Sets self before D3DMakeFrameState can run, as new back buffers are made with that pointer.
IDirect3DDevice8::IDirect3DDevice8(std::shared_ptr<D3DDeviceState> state) : state_(std::move(state)) {
  state_->self = this;
}

// Bindings are released before the back buffers are deleted, for the render target may be one of
// them.
IDirect3DDevice8::~IDirect3DDevice8() {
  UnbindAll(*state_);
  for (IDirect3DSurface8* surface : state_->back_buffers) RC::DeleteBackBuffer(surface);
  state_->back_buffers.clear();
}

std::uint32_t IDirect3DDevice8::AddRef() {
  D3DGuard guard(D3DLock());
  return ++references_;
}

// A release beyond zero returns 0 and does nothing.
std::uint32_t IDirect3DDevice8::Release() {
  D3DGuard guard(D3DLock());
  if (references_ == 0) return 0;
  // The count is copied because members are gone after the delete. The guard may outlive the
  // object, as the lock belongs to no device.
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirect3DDevice8::TestCooperativeLevel() {
  D3DGuard guard(D3DLock());
  switch (state_->cooperation) {
    case Cooperation::lost: return D3DERR_DEVICELOST;
    case Cooperation::not_reset: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
  }
}

// Accepts a device that is ready to be reset and makes it usable again, while a device still lost
// stays lost. A refused reset changes nothing but the journal, and the caller's parameters keep
// their values.
HRESULT IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* parameters) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  // Works on a copy, since completing the parameters may change some fields and still fail.
  D3DPRESENT_PARAMETERS completed = parameters != nullptr ? *parameters : D3DPRESENT_PARAMETERS{};
  const bool backBufferHeld = std::any_of(device.back_buffers.begin(), device.back_buffers.end(),
                                          [](const IDirect3DSurface8* s) { return RC::References(s) > 0; });
  // An injected failure has written its own result and comes before the other checks, so it is
  // returned unchanged.
  if (D3DInjectedFailure("Reset", result)) {
  } else if (device.cooperation == Cooperation::lost) {
    result = D3DERR_DEVICELOST;
  } else if (parameters == nullptr || D3DFailsNow(direct3d_driver().fail_reset) || backBufferHeld ||
             DefaultPoolHeld(device.texture_objects) || DefaultPoolHeld(device.buffer_objects) ||
             DefaultPoolHeld(device.surface_objects) || !D3DCompleteParameters(completed, device.focus_window)) {
    result = D3DERR_INVALIDCALL;
  }
  Record(device, D3DCall::Reset, result);
  if (result != D3D_OK) return result;
  // Reset, Clear, SetRenderTarget and CopyRects all make this call before they write or replace a
  // surface; it has to stay ahead of the change.
  D3DSurfacesTouched();
  *parameters = completed;
  device.parameters = completed;
  D3DMakeFrameState(device);
  // Set last, when buffers and states are in place again.
  device.cooperation = Cooperation::ok;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps) {
  D3DGuard guard(D3DLock());
  HRESULT injected;
  if (D3DInjectedFailure("GetDeviceCaps", injected)) return injected;
  if (caps == nullptr || D3DFailsNow(direct3d_driver().fail_caps)) return D3DERR_INVALIDCALL;
  const Direct3DDriverSettings& settings = direct3d_driver();
  *caps = D3DCAPS8{};
  caps->DeviceType = D3DDEVTYPE_HAL;
  // The power-of-two flag is left out, which tells applications that any texture size is allowed,
  // and MakeTexture indeed asks for none.
  caps->TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA;
  caps->MaxTextureWidth = settings.max_texture_width;
  caps->MaxTextureHeight = settings.max_texture_height;
  caps->MaxTextureAspectRatio = settings.max_texture_aspect_ratio;
  caps->MaxTextureBlendStages = kD3DStageCount;
  caps->MaxSimultaneousTextures = 2;
  // The same constant CheckDraw enforces, so a draw within the reported limit is not refused for
  // its size.
  caps->MaxPrimitiveCount = kMaxPrimitives;
  caps->MaxVertexIndex = 0xFFFFF;
  caps->MaxStreams = 1;
  caps->MaxStreamStride = 255;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetDisplayMode(D3DDISPLAYMODE* mode) {
  D3DGuard guard(D3DLock());
  if (mode == nullptr) return D3DERR_INVALIDCALL;
  *mode = direct3d_driver().display_mode;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::BeginScene() {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  // The injected failure is asked first and stores its own result when it strikes. The device's
  // own check then does not run, so it cannot replace that result. The other methods follow the
  // same pattern.
  if (!D3DInjectedFailure("BeginScene", result) && device.scene_open) result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) {
    device.scene_open = true;
    D3DSceneBegins(device, TargetMemory(device));
  }
  Record(device, D3DCall::BeginScene, result);
  return result;
}

HRESULT IDirect3DDevice8::EndScene() {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("EndScene", result) && !device.scene_open) result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) {
    device.scene_open = false;
    // The scene is ended with the target bound at this moment, which may differ from the one it
    // began with.
    D3DSceneEnds(device, TargetMemory(device));
  }
  Record(device, D3DCall::EndScene, result);
  return result;
}

// Shows the first back buffer whole; parts, scaling and dirty regions are refused, as is a call
// inside a scene. The buffers are not rotated, so drawing carries on with the same contents. A
// window that could not be updated does not make the call fail.
HRESULT IDirect3DDevice8::Present(const RECT* source, const RECT* dest, WindowHandle dest_window_override,
                                  const void* dirty_region) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (D3DInjectedFailure("Present", result)) {
  } else if (device.cooperation != Cooperation::ok) {
    result = D3DERR_DEVICELOST;
  } else if (device.scene_open || source != nullptr || dest != nullptr || dirty_region != nullptr) {
    result = D3DERR_INVALIDCALL;
  }
  // Recorded before the work, so refused calls are in the journal too, while the presents counter
  // counts accepted ones.
  Record(device, D3DCall::Present, result);
  if (result != D3D_OK) return result;
  const D3DSurfaceMemory& back = RC::Memory(device.back_buffers.front());
  ++device.presents;
  const WindowHandle window = dest_window_override != nullptr ? dest_window_override : device.parameters.hDeviceWindow;
  // The presented picture, when kept, and the window's pixels are written in one pass over the back buffer.
  D3DPicture* kept = direct3d_driver().keep_presented_pictures ? &device.presented : nullptr;
  // Drops a picture kept earlier, so that turning the setting off does not leave an old one
  // behind.
  if (kept == nullptr) device.presented = D3DPicture{};
  bool read = false;
  // The window is written from the screen's own thread alone. On another thread the call still
  // succeeds and a kept picture is still filled below.
  if (on_screen_thread()) {
    auto fill = [&](std::uint32_t* argb, int pitch) {
      D3DReadPicture(back, kept, argb, pitch);
      // Tells the code below that the kept picture is filled, which saves a second pass over the
      // back buffer.
      read = true;
    };
    const int width = static_cast<int>(back.width), height = static_cast<int>(back.height);
    // A kept picture is read whole, and so is one for another window than the last.
    const bool shown = (kept == nullptr && window == device.shown_window && ShowChanges(device, back, window)) ||
                       show_in_window(window, width, height, fill);
    // The window and stamp are noted after a successful showing alone. After a failure the next
    // Present still compares with what is really on the screen.
    if (shown) {
      ++device.uploads;
      device.shown_window = window;
      device.shown_stamp = back.stamp;
      D3DSceneChangesShown(device.scenes, back.stamp);
    }
  }
  // Covers a picture to be kept when the window did not ask for pixels, for instance on another
  // thread.
  if (!read && kept != nullptr) D3DReadPicture(back, kept);
  return D3D_OK;
}

// The depth and stencil values have no name because they are not used. Flags asking for either are
// refused.
HRESULT IDirect3DDevice8::Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR color, float,
                                std::uint32_t) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("Clear", result) &&
      ((count > 0 && rects == nullptr) || (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0))
    result = D3DERR_INVALIDCALL;  // this device has no depth-stencil buffer
  D3DJournalNote& entry = Record(device, D3DCall::Clear, result);
  entry.state = flags;
  entry.value = color;
  // A lost device, or a call without the target flag, reports success without touching a pixel.
  if (result != D3D_OK || device.cooperation != Cooperation::ok || (flags & D3DCLEAR_TARGET) == 0) return result;
  D3DSurfacesTouched();
  D3DSurfaceMemory& target = TargetMemory(device);
  // A new stamp makes the next Present see that the contents changed.
  target.stamp = D3DNewStamp();
  // Clearing stays within the viewport as well as the target. A viewport from 100 to 500 and a
  // rectangle from 50 to 300 clear 100 to 300. Without rectangles the whole viewport is filled.
  const D3DVIEWPORT8& v = device.states.viewport;
  const int left = static_cast<int>(v.X), top = static_cast<int>(v.Y);
  const int right = std::min(static_cast<int>(v.X + v.Width), static_cast<int>(target.width));
  const int bottom = std::min(static_cast<int>(v.Y + v.Height), static_cast<int>(target.height));
  if (count == 0) {
    FillRect(target, left, top, right, bottom, color);
    return result;
  }
  for (std::uint32_t i = 0; i < count; ++i)
    FillRect(target, std::max(left, rects[i].x1), std::max(top, rects[i].y1), std::min(right, rects[i].x2),
             std::min(bottom, rects[i].y2), color);
  return result;
}

// The number is checked before it indexes the state array. A refused call leaves the state alone
// but is recorded with the values it was given.
HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("SetRenderState", result) && state >= kD3DRenderStateCount) result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) device.states.render[state] = value;
  D3DJournalNote& entry = Record(device, D3DCall::SetRenderState, result);
  entry.state = state;
  entry.value = value;
  return result;
}

HRESULT IDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) {
  D3DGuard guard(D3DLock());
  if (value == nullptr || state >= kD3DRenderStateCount) return D3DERR_INVALIDCALL;
  *value = state_->states.render[state];
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               std::uint32_t value) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("SetTextureStageState", result) && (stage >= kD3DStageCount || type >= kD3DStageStateCount))
    result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) device.states.stage[stage][type] = value;
  D3DJournalNote& entry = Record(device, D3DCall::SetTextureStageState, result);
  entry.stage = stage;
  entry.state = type;
  entry.value = value;
  return result;
}

HRESULT IDirect3DDevice8::GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               std::uint32_t* value) {
  D3DGuard guard(D3DLock());
  if (value == nullptr || stage >= kD3DStageCount || type >= kD3DStageStateCount) return D3DERR_INVALIDCALL;
  *value = state_->states.stage[stage][type];
  return D3D_OK;
}

// Null unbinds the stage. A texture made by another device is refused.
HRESULT IDirect3DDevice8::SetTexture(std::uint32_t stage, IDirect3DTexture8* texture) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("SetTexture", result) &&
      (stage >= kD3DStageCount || (texture != nullptr && RC::State(texture).device != &device)))
    result = D3DERR_INVALIDCALL;
  D3DJournalNote& entry = Record(device, D3DCall::SetTexture, result);
  entry.stage = stage;
  entry.texture = texture;
  if (result != D3D_OK) return result;
  // Held before the old one is let go, so binding the same texture again cannot release it in
  // between.
  RC::Hold(texture);
  RC::Unhold(device.textures[stage]);
  device.textures[stage] = texture;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTexture(std::uint32_t stage, IDirect3DTexture8** texture) {
  D3DGuard guard(D3DLock());
  if (texture == nullptr || stage >= kD3DStageCount) return D3DERR_INVALIDCALL;
  *texture = state_->textures[stage];
  // The caller gets a reference of its own and must release it.
  if (*texture != nullptr) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("SetTransform", result) && matrix == nullptr) result = D3DERR_INVALIDCALL;
  D3DJournalNote& entry = Record(device, D3DCall::SetTransform, result);
  entry.state = state;
  if (result != D3D_OK) return result;
  // Record pushed a blank matrix for this call, and it is filled once the call is accepted. A
  // refused call keeps the blank one, so calls and matrices stay paired.
  device.notes.matrices.Newest() = *matrix;
  // The map remembers any transform for GetTransform. The five kinds below are also copied to
  // where the rasteriser reads them.
  device.transforms[state] = *matrix;
  D3DDrawStates& s = device.states;
  if (state == D3DTS_WORLD) s.world = *matrix;
  if (state == D3DTS_VIEW) s.view = *matrix;
  if (state == D3DTS_PROJECTION) s.projection = *matrix;
  if (state == D3DTS_TEXTURE0) s.texture_transforms[0] = *matrix;
  if (state == D3DTS_TEXTURE1) s.texture_transforms[1] = *matrix;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  D3DGuard guard(D3DLock());
  if (matrix == nullptr) return D3DERR_INVALIDCALL;
  const auto found = state_->transforms.find(state);
  *matrix = found != state_->transforms.end() ? found->second : D3DMATRIX{};
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetViewport(const D3DVIEWPORT8* viewport) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("SetViewport", result)) {
    const D3DSurfaceMemory& target = TargetMemory(device);
    if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0 ||
        std::uint64_t{viewport->X} + viewport->Width > target.width ||
        std::uint64_t{viewport->Y} + viewport->Height > target.height)
      result = D3DERR_INVALIDCALL;
  }
  Record(device, D3DCall::SetViewport, result);
  if (result != D3D_OK) return result;
  device.notes.viewports.Newest() = *viewport;
  device.states.viewport = *viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetViewport(D3DVIEWPORT8* viewport) {
  D3DGuard guard(D3DLock());
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  *viewport = state_->states.viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetVertexShader(std::uint32_t fvf) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
  // A format without a position is refused, which keeps zero free to mean that no format has been
  // set.
  if (!D3DInjectedFailure("SetVertexShader", result) && (position == 0 || (position & 1) != 0))
    result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) device.fvf = fvf;
  Record(device, D3DCall::SetVertexShader, result).value = fvf;
  return result;
}

HRESULT IDirect3DDevice8::GetVertexShader(std::uint32_t* fvf) {
  D3DGuard guard(D3DLock());
  if (fvf == nullptr) return D3DERR_INVALIDCALL;
  *fvf = state_->fvf;
  return D3D_OK;
}

// Stream 0 is the one stream there is. The stride is stored unchecked, since whether it suffices
// depends on the vertex format in use at the draw. A null buffer unbinds the stream.
HRESULT IDirect3DDevice8::SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8* buffer, std::uint32_t stride) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("SetStreamSource", result) &&
      (stream != 0 || (buffer != nullptr && RC::Memory(buffer).device != &device)))
    result = D3DERR_INVALIDCALL;
  D3DJournalNote& entry = Record(device, D3DCall::SetStreamSource, result);
  entry.stage = stream;
  entry.buffer = buffer;
  entry.value = stride;
  if (result != D3D_OK) return result;
  RC::Hold(buffer);
  RC::Unhold(device.stream);
  device.stream = buffer;
  device.stream_stride = stride;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8** buffer,
                                          std::uint32_t* stride) {
  D3DGuard guard(D3DLock());
  if (buffer == nullptr || stride == nullptr || stream != 0) return D3DERR_INVALIDCALL;
  *buffer = state_->stream;
  *stride = state_->stream_stride;
  if (*buffer != nullptr) (*buffer)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t start_vertex,
                                        std::uint32_t primitive_count) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  std::uint32_t count = 0;
  if (!D3DInjectedFailure("DrawPrimitive", result)) {
    result = CheckDraw(device, type, primitive_count, device.stream_stride, count);
    // The buffer must be bound, unlocked and long enough. Two listed triangles from vertex 4 with
    // a stride of 28 need (4 + 6) * 28 = 280 bytes. The sum is made in 64 bits, so a huge start
    // vertex cannot wrap to a small one.
    if (result == D3D_OK &&
        (device.stream == nullptr || RC::Memory(device.stream).locked ||
         (std::uint64_t{start_vertex} + count) * device.stream_stride > RC::Memory(device.stream).bytes.size()))
      result = D3DERR_INVALIDCALL;
  }
  // A refused draw is recorded with its arguments and no snapshot, which is how Expand knows there
  // are no vertices to decode.
  if (result != D3D_OK) {
    Record(device, D3DCall::DrawPrimitive, result);
    D3DDrawNote& draw = device.notes.draws.Newest();
    draw.type = type;
    draw.primitive_count = primitive_count;
    draw.start_vertex = start_vertex;
    return result;
  }
  // Points at the first vertex used, 4 * 28 = 112 bytes in for the example above. The recorded
  // copy therefore starts at its own vertex 0.
  const std::uint8_t* bytes =
      RC::Memory(device.stream).bytes.data() + static_cast<std::size_t>(start_vertex) * device.stream_stride;
  Rasterise(device, RecordDraw(device, D3DCall::DrawPrimitive, type, primitive_count, start_vertex, count, bytes,
                               device.stream_stride));
  return D3D_OK;
}

// Like DrawPrimitive, but with vertices from the caller's memory. They are copied during the call,
// so that memory may be reused on return. Its length is not known here, so the caller must supply
// every vertex the primitives need.
HRESULT IDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitive_count, const void* vertices,
                                          std::uint32_t stride) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  std::uint32_t count = 0;
  if (!D3DInjectedFailure("DrawPrimitiveUP", result)) {
    result = CheckDraw(device, type, primitive_count, stride, count);
    if (result == D3D_OK && vertices == nullptr) result = D3DERR_INVALIDCALL;
  }
  if (result != D3D_OK) {
    Record(device, D3DCall::DrawPrimitiveUP, result);
    D3DDrawNote& draw = device.notes.draws.Newest();
    draw.type = type;
    draw.primitive_count = primitive_count;
    return result;
  }
  Rasterise(device, RecordDraw(device, D3DCall::DrawPrimitiveUP, type, primitive_count, 0, count,
                               static_cast<const std::uint8_t*>(vertices), stride));
  // The user-memory draw leaves stream 0 unbound, as the runtime does.
  RC::Unhold(device.stream);
  // A refused draw has returned by now and leaves the stream bound.
  device.stream = nullptr;
  device.stream_stride = 0;
  return D3D_OK;
}

// The output is set to null before anything can fail, so a failed call does not leave an old
// pointer behind. The other creating methods do the same. Creations are not journalled.
HRESULT IDirect3DDevice8::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                        std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture8** texture) {
  D3DGuard guard(D3DLock());
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  HRESULT injected;
  if (D3DInjectedFailure("CreateTexture", injected)) return injected;
  return MakeTexture(*state_, width, height, levels, usage, format, pool, texture);
}

HRESULT IDirect3DDevice8::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer8** buffer) {
  D3DGuard guard(D3DLock());
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  HRESULT injected;
  if (D3DInjectedFailure("CreateVertexBuffer", injected)) return injected;
  // A buffer with a stated format must hold at least one vertex of it. Format zero states none and
  // asks for any length above zero.
  if (length == 0 || (fvf != 0 && length < VertexSize(fvf)) || pool > D3DPOOL_SYSTEMMEM ||
      ((usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED))
    return D3DERR_INVALIDCALL;
  if (D3DFailsNow(direct3d_driver().fail_vertex_buffer_creation)) return D3DERR_OUTOFVIDEOMEMORY;
  auto memory = std::make_shared<D3DBufferMemory>();
  memory->device = state_.get();
  memory->usage = usage;
  memory->fvf = fvf;
  memory->pool = pool;
  // The contents start as zeros, so a draw before the first lock reads defined bytes.
  memory->bytes.assign(length, 0);
  *buffer = RC::Adopt(RC::Make(std::move(memory)));
  return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                             std::uint32_t multi_sample, std::int32_t lockable,
                                             IDirect3DSurface8** surface) {
  D3DGuard guard(D3DLock());
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  HRESULT injected;
  if (D3DInjectedFailure("CreateRenderTarget", injected)) return injected;
  // The sides are checked before memory is made from them, as the arguments of MakeSurface are
  // evaluated before it runs.
  if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide || !RenderTargetFormat(format) ||
      multi_sample != D3DMULTISAMPLE_NONE)
    return D3DERR_INVALIDCALL;
  return MakeSurface(*state_,
                     D3DNewSurfaceMemory(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                         D3DRTYPE_SURFACE, lockable != 0),
                     surface);
}

HRESULT IDirect3DDevice8::CreateImageSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                             IDirect3DSurface8** surface) {
  D3DGuard guard(D3DLock());
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  HRESULT injected;
  if (D3DInjectedFailure("CreateImageSurface", injected)) return injected;
  if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide || !TextureFormat(format))
    return D3DERR_INVALIDCALL;
  // Image surfaces live in system memory and can be locked, so they suit reading back and loading,
  // and do not stop a Reset.
  return MakeSurface(*state_, D3DNewSurfaceMemory(width, height, format, 0, D3DPOOL_SYSTEMMEM, D3DRTYPE_SURFACE, true),
                     surface);
}

// The caller gets a reference and must release it; while it is out, Reset is refused.
HRESULT IDirect3DDevice8::GetBackBuffer(std::uint32_t index, std::uint32_t type, IDirect3DSurface8** surface) {
  D3DGuard guard(D3DLock());
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (index >= state_->back_buffers.size() || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  *surface = state_->back_buffers[index];
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** surface) {
  D3DGuard guard(D3DLock());
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = state_->render_target;
  (*surface)->AddRef();
  return D3D_OK;
}

// There is no depth buffer, so the answer is a null surface and not found.
HRESULT IDirect3DDevice8::GetDepthStencilSurface(IDirect3DSurface8** surface) {
  D3DGuard guard(D3DLock());
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  return D3DERR_NOTFOUND;
}

HRESULT IDirect3DDevice8::SetRenderTarget(IDirect3DSurface8* render_target, IDirect3DSurface8* depth_stencil) {
  D3DGuard guard(D3DLock());
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!D3DInjectedFailure("SetRenderTarget", result) && render_target != nullptr) {
    const D3DSurfaceMemory& memory = RC::Memory(render_target);
    if ((memory.usage & D3DUSAGE_RENDERTARGET) == 0 || !RenderTargetFormat(memory.format) || depth_stencil != nullptr)
      result = D3DERR_INVALIDCALL;
  } else if (result == D3D_OK && depth_stencil != nullptr) {
    result = D3DERR_INVALIDCALL;
  }
  D3DJournalNote& entry = Record(device, D3DCall::SetRenderTarget, result);
  entry.surface = render_target;
  if (result != D3D_OK || render_target == nullptr) return result;  // null keeps the current target
  D3DSurfacesTouched();
  SetRenderTargetHeld(device, render_target);
  // The old viewport may reach outside a smaller target, so each change of target starts with one
  // that covers it whole.
  device.states.viewport = WholeViewport(TargetMemory(device));
  return D3D_OK;
}

// Copies between surfaces of the same format without converting or scaling. No rectangles means
// the whole source, and no points means each lands where it came from. The call is not journalled.
HRESULT IDirect3DDevice8::CopyRects(IDirect3DSurface8* source, const RECT* rects, std::uint32_t count,
                                    IDirect3DSurface8* destination, const POINT* points) {
  D3DGuard guard(D3DLock());
  HRESULT injected;
  if (D3DInjectedFailure("CopyRects", injected)) return injected;
  if (source == nullptr || destination == nullptr || (count > 0 && rects == nullptr)) return D3DERR_INVALIDCALL;
  const D3DSurfaceMemory& from = RC::Memory(source);
  D3DSurfaceMemory& to = RC::Memory(destination);
  if (from.format != to.format || from.locked || to.locked) return D3DERR_INVALIDCALL;
  D3DSurfacesTouched();
  // The destination gets its new stamp before the copying, so contents changed by the first
  // rectangles are noticed even if a later one is refused.
  to.stamp = D3DNewStamp();
  const RECT whole{0, 0, static_cast<int>(from.width), static_cast<int>(from.height)};
  const std::uint32_t n = count == 0 ? 1 : count;
  for (std::uint32_t i = 0; i < n; ++i) {
    const RECT rect = count == 0 ? whole : rects[i];
    const POINT at = points != nullptr ? points[i] : POINT{rect.left, rect.top};
    if (!CopyRect(from, rect, to, at)) return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

}  // namespace platform
