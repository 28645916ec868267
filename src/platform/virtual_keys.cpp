/*
 * Translates SDL key codes into virtual key codes through one constant table. virtual_key_for
 * looks up a single key in it, and key_table hands out the whole table for callers that need to
 * walk it. The mapping runs many to one: Return and keypad Enter share VK_RETURN, for example, so
 * a virtual key does not identify a single SDL key. Letters change case on the way, since SDL
 * names them by lower-case codes and virtual keys by upper-case ones: 'a' (97) becomes 'A' (65).
 */
#include <SDL.h>

#include <iterator>

#include "platform/window_messages.hpp"

namespace platform {

namespace {

// SDL key codes and the virtual keys they stand for. Both Shift, Ctrl and Alt
// keys give the generic virtual key, as the key messages always did.
constexpr KeyMapping keys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_0, '0'}, {SDLK_1, '1'}, {SDLK_2, '2'}, {SDLK_3, '3'}, {SDLK_4, '4'},
    {SDLK_5, '5'}, {SDLK_6, '6'}, {SDLK_7, '7'}, {SDLK_8, '8'}, {SDLK_9, '9'},
    {SDLK_a, 'A'}, {SDLK_b, 'B'}, {SDLK_c, 'C'}, {SDLK_d, 'D'}, {SDLK_e, 'E'}, {SDLK_f, 'F'},
    {SDLK_g, 'G'}, {SDLK_h, 'H'}, {SDLK_i, 'I'}, {SDLK_j, 'J'}, {SDLK_k, 'K'}, {SDLK_l, 'L'},
    {SDLK_m, 'M'}, {SDLK_n, 'N'}, {SDLK_o, 'O'}, {SDLK_p, 'P'}, {SDLK_q, 'Q'}, {SDLK_r, 'R'},
    {SDLK_s, 'S'}, {SDLK_t, 'T'}, {SDLK_u, 'U'}, {SDLK_v, 'V'}, {SDLK_w, 'W'}, {SDLK_x, 'X'},
    {SDLK_y, 'Y'}, {SDLK_z, 'Z'},
    {SDLK_KP_0, VK_NUMPAD0}, {SDLK_KP_1, VK_NUMPAD0 + 1}, {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3}, {SDLK_KP_4, VK_NUMPAD0 + 4}, {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6}, {SDLK_KP_7, VK_NUMPAD0 + 7}, {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_F1, VK_F1}, {SDLK_F2, VK_F1 + 1}, {SDLK_F3, VK_F1 + 2}, {SDLK_F4, VK_F1 + 3},
    {SDLK_F5, VK_F1 + 4}, {SDLK_F6, VK_F1 + 5}, {SDLK_F7, VK_F1 + 6}, {SDLK_F8, VK_F1 + 7},
    {SDLK_F9, VK_F1 + 8}, {SDLK_F10, VK_F1 + 9}, {SDLK_F11, VK_F1 + 10}, {SDLK_F12, VK_F1 + 11},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

}  // namespace

// The table has static storage, so the pointer stays valid for the whole run and the caller must
// not free it. count is overwritten with the number of entries, which is the only bound a caller
// has, as no end marker closes the table.
const KeyMapping* key_table(std::size_t& count) {
  count = std::size(keys);
  return keys;
}

// Scans the table from the start and returns at the first match. No SDL code is listed twice, so
// the order of the entries does not affect the result. A key without an entry gives 0, which no
// entry uses as its virtual key.
int virtual_key_for(std::int32_t sdl_key) {
  for (const KeyMapping& key : keys)
    if (key.sdl_key == sdl_key) return key.virtual_key;
  return 0;
}

}  // namespace platform
