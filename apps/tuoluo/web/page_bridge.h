// The whole bridge between the page (shell/page.js) and the game in a browser. The build's
// export list is read from the TUOLUO_PAGE_CALL lines below: the page can make exactly the
// calls declared here, and the link fails for one without its definition (in
// browser_host.cpp or the SDL driver's sdl_host_browser.cpp).
#pragma once

// Calls from the page into the game.
#define TUOLUO_PAGE_CALL extern "C"

// ---- text and keys from the page's own input element (the SDL driver) ----
// Committed text.
TUOLUO_PAGE_CALL void tuoluo_text(const char* utf8);
// A word still being composed by an input method ("" when the composition ended).
TUOLUO_PAGE_CALL void tuoluo_text_editing(const char* utf8);
// One press and release of an SDL key code (backspace, enter, escape).
TUOLUO_PAGE_CALL void tuoluo_key(int keycode);

// ---- the game's session (browser_host.cpp) ----
// A font arrived at `path` in the page's file system (the rest of the game's own characters,
// the common characters, then the whole font when a text needs more); every text is laid out
// again with it. `last` 1: no more parts follow, and a character still missing asks for the
// whole font. 1 when it was taken.
TUOLUO_PAGE_CALL int tuoluo_font_ready(const char* path, int last);
// A sound clip's file ("Audio/music_home" + ".ogg") arrived in the assets after the start; a
// source waiting for it starts. 1 when it was taken.
TUOLUO_PAGE_CALL int tuoluo_clip_ready(const char* assetPath);
// The page's safe area (CSS env(safe-area-inset-*) in drawable pixels): a notch, rounded
// corners, a home indicator.
TUOLUO_PAGE_CALL void tuoluo_safe_area(int top, int right, int bottom, int left);
// 1 when a press at this drawable pixel (origin top-left) would focus a text input: the page
// then focuses its keyboard inside the touch, where a phone lets it open.
TUOLUO_PAGE_CALL int tuoluo_text_input_at(float x, float y);
// How the latest copy of the save folder into the browser's storage went: ok 1, or 0 with
// why.
TUOLUO_PAGE_CALL void tuoluo_save_synced(int ok, const char* problem);

// ---- what the page's tests read (JSON) ----
// A shown UI object by path of names ("name_panel/txt_name").
TUOLUO_PAGE_CALL const char* tuoluo_find_shown(const char* path);
// The first world object with a tag.
TUOLUO_PAGE_CALL const char* tuoluo_find_tagged(const char* tag);
// Game time and whether the game is suspended.
TUOLUO_PAGE_CALL const char* tuoluo_game_clock();

// Calls from the game into the page are Module hooks, each optional: onGameStarted(),
// onGameEnded(code), onGameOver(), setKeyboard(on), fetchFullFont().
